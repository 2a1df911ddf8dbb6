#include "dbpipeline.h"
#include "tempserver.h"

#include "layout/layoutengine.h"
#include "model/report.h"
#include "model/tabledatasource.h"

#include "korax/db/database.h"
#include "korax/db/datasource.h"
#include "korax/db/query.h"
#include "korax/server/session.h"
#include "korax/server/settings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korax;
using report::DBPipeline;
using report::FieldKind;

namespace {

const QString kAlias = QStringLiteral("Pipeline_Base");

template<typename Element>
Element textElement(const char *name, const char *field, int left, const char *format = "")
{
    Element e;
    e.name = name;
    e.field = field;
    e.displayFormat = format;
    e.left = left;
    e.width = 20000;
    e.height = 4000;
    return e;
}

// A server with six inventories: ids 1..6, a stock base date on the even ones only.
class PipelineTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_server = new korax::test::TempServer;
        const std::string dir = s_server->dataDir().toStdString();
        auto session = server::Session::login(dir, "tester", "tester-pw");
        server::executeSql(*session, "insert into korax_mat.almoxarifado values (1, 'Câmara 1')");
        for (int id = 1; id <= 6; ++id) {
            auto insert = session->prepare("insert into korax_pcp.inventario (id_inventario, data,"
                                           " data_base_estoque, situacao, codigo_almoxarifado)"
                                           " values (:id, :data, :base, :situacao, 1)");
            insert->bind("id", server::Value::integer(id));
            insert->bind("data", server::Value::date(server::dayCount(2026, 3, id, 8, 30)));
            insert->bind("base", id % 2 == 0 ? server::Value::date(server::dayCount(2026, 2, 28))
                                             : server::Value::null());
            insert->bind("situacao", server::Value::integer(id % 3));
            insert->execute();
        }
        s_database = new db::Database;
        s_database->setDatabaseName(kAlias);
        s_database->setParams(s_server->loginParams());
    }
    static void TearDownTestSuite()
    {
        delete s_database;
        delete s_server;
    }

protected:
    void SetUp() override
    {
        m_query.setDatabaseName(kAlias);
        m_query.setSql({"select id_inventario, data, data_base_estoque, situacao,",
                        "decode(situacao, 0, 'Pendente', 1, 'Iniciado', 2, 'Finalizado') descricao",
                        "from korax_pcp.inventario order by id_inventario"});
        m_source.setDataSet(&m_query);
        m_pipeline.setDataSource(&m_source);
    }

    db::Query m_query;
    db::DataSource m_source;
    DBPipeline m_pipeline;

    static korax::test::TempServer *s_server;
    static db::Database *s_database;
};

korax::test::TempServer *PipelineTest::s_server = nullptr;
db::Database *PipelineTest::s_database = nullptr;

} // namespace

TEST_F(PipelineTest, AClosedQueryIsAtItsEndAndStaysClosed)
{
    for (DBPipeline *pipeline : {&m_pipeline, new DBPipeline}) {
        EXPECT_FALSE(pipeline->isActive());
        pipeline->first();
        pipeline->next();
        pipeline->moveTo(2);
        EXPECT_TRUE(pipeline->eof());
        EXPECT_EQ(pipeline->recordNo(), 0);
        EXPECT_FALSE(pipeline->hasField("ID_INVENTARIO"));
        EXPECT_THROW(pipeline->value("ID_INVENTARIO"), std::out_of_range);
        QVariant value;
        FieldKind kind = FieldKind::Text;
        EXPECT_FALSE(pipeline->read("ID_INVENTARIO", value, kind));
        if (pipeline != &m_pipeline)
            delete pipeline;
    }
    EXPECT_FALSE(m_query.isActive()) << "the pipeline never opens its query";
}

TEST_F(PipelineTest, ReadsEveryRecordByFieldNameWithItsKind)
{
    m_query.open();
    ASSERT_TRUE(m_pipeline.isActive());
    EXPECT_EQ(m_pipeline.fieldKind("ID_INVENTARIO"), FieldKind::Number);
    EXPECT_EQ(m_pipeline.fieldKind("data"), FieldKind::DateTime);
    EXPECT_EQ(m_pipeline.fieldKind("Data_Base_Estoque"), FieldKind::DateTime);
    EXPECT_EQ(m_pipeline.fieldKind("DESCRICAO"), FieldKind::Text);
    EXPECT_THROW(m_pipeline.fieldKind("NO_SUCH_FIELD"), std::out_of_range);

    m_pipeline.first();
    QList<int> ids;
    QList<int> records;
    while (!m_pipeline.eof()) {
        const int id = m_pipeline.value("id_inventario").toInt();
        ids << id;
        records << m_pipeline.recordNo();
        EXPECT_DOUBLE_EQ(m_pipeline.value("DATA").toDouble(), server::dayCount(2026, 3, id, 8, 30));
        EXPECT_EQ(m_pipeline.value("DATA_BASE_ESTOQUE").isNull(), id % 2 == 1) << id;
        const char *states[] = {"Pendente", "Iniciado", "Finalizado"};
        EXPECT_EQ(m_pipeline.value("DESCRICAO").toString(), states[id % 3]);
        // What a report's text reads: the value and its kind at once, null where the field is.
        QVariant value;
        FieldKind kind = FieldKind::Text;
        ASSERT_TRUE(m_pipeline.read("data_base_estoque", value, kind));
        EXPECT_EQ(kind, FieldKind::DateTime);
        EXPECT_EQ(value.isNull(), id % 2 == 1) << id;
        ASSERT_TRUE(m_pipeline.read("ID_INVENTARIO", value, kind));
        EXPECT_EQ(kind, FieldKind::Number);
        EXPECT_EQ(value.toInt(), id);
        EXPECT_FALSE(m_pipeline.read("NO_SUCH_FIELD", value, kind));
        m_pipeline.next();
    }
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(records, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m_pipeline.recordNo(), 6) << "one past the last record";
    EXPECT_TRUE(m_pipeline.value("ID_INVENTARIO").isNull()) << "nothing is read past the end";
    QVariant past = 7;
    FieldKind kind = FieldKind::Text;
    ASSERT_TRUE(m_pipeline.read("ID_INVENTARIO", past, kind));
    EXPECT_TRUE(past.isNull()) << "nothing is read past the end";

    m_query.close();
    EXPECT_TRUE(m_pipeline.eof());
    EXPECT_FALSE(m_pipeline.isActive());
}

// Fields found by name are kept between records; a query opened again on another
// statement brings other fields, which must be read, not the ones found before.
TEST_F(PipelineTest, AReopenedQueryIsReadByItsNewFields)
{
    m_query.open();
    m_pipeline.first();
    ASSERT_EQ(m_pipeline.value("ID_INVENTARIO").toInt(), 1);
    ASSERT_EQ(m_pipeline.value("DESCRICAO").toString(), QStringLiteral("Iniciado"));

    m_query.close();
    m_query.setSql({"select situacao id_inventario, id_inventario * 10 situacao from korax_pcp.inventario",
                    "where id_inventario = 2"});
    m_query.open();
    m_pipeline.first();
    EXPECT_EQ(m_pipeline.value("ID_INVENTARIO").toInt(), 2) << "the column now named so";
    EXPECT_EQ(m_pipeline.value("SITUACAO").toInt(), 20);
    EXPECT_FALSE(m_pipeline.hasField("DESCRICAO"));
    EXPECT_THROW(m_pipeline.value("DESCRICAO"), std::out_of_range);
    QVariant value;
    FieldKind kind = FieldKind::Text;
    EXPECT_FALSE(m_pipeline.read("DESCRICAO", value, kind));
    ASSERT_TRUE(m_pipeline.read("SITUACAO", value, kind));
    EXPECT_EQ(value.toInt(), 20);
}

TEST_F(PipelineTest, MovesBackToRecordsSeenBeforeAndForwardAgain)
{
    m_query.open();
    m_pipeline.first();
    while (!m_pipeline.eof())
        m_pipeline.next();

    // From the end, from the middle, to the first and forward again.
    for (int target : {5, 2, 0, 4, 1, 5, 3}) {
        m_pipeline.moveTo(target);
        EXPECT_FALSE(m_pipeline.eof()) << target;
        EXPECT_EQ(m_pipeline.recordNo(), target);
        EXPECT_EQ(m_pipeline.value("ID_INVENTARIO").toInt(), target + 1);
    }
    m_pipeline.moveTo(6);
    EXPECT_TRUE(m_pipeline.eof());
    m_pipeline.moveTo(5);
    EXPECT_EQ(m_pipeline.value("ID_INVENTARIO").toInt(), 6);
    m_pipeline.next();
    EXPECT_TRUE(m_pipeline.eof());
}

// The engine goes back a record at each group end and to a group's start when the group
// must move to the next page: the pages come out as from the same rows held in memory.
TEST_F(PipelineTest, AGroupedReportComesOutAsFromRowsInMemory)
{
    auto makeReport = [](report::DataSource *data) {
        report::Report r;
        r.pipeline = data;
        r.page.paperHeight = 60000; // a few lines a page, so groups move to the next page
        r.pageHeader.height = 5000;
        r.pageHeader.add(textElement<report::DBText>("hdr", "DESCRICAO", 0));
        r.detail.height = 9000;
        r.detail.add(textElement<report::DBText>("id", "ID_INVENTARIO", 0, "#,0"));
        r.detail.add(textElement<report::DBText>("base", "DATA_BASE_ESTOQUE", 30000, "dd/mm/yyyy"));
        report::Group group;
        group.name = "g";
        group.breakField = "SITUACAO";
        group.keepTogether = true;
        group.footer.height = 6000;
        group.footer.add(textElement<report::DBCalc>("sum", "ID_INVENTARIO", 0));
        r.groups.push_back(group);
        return r;
    };
    m_query.setSql({"select id_inventario, data_base_estoque, situacao,",
                    "decode(situacao, 0, 'Pendente', 1, 'Iniciado', 2, 'Finalizado') descricao",
                    "from korax_pcp.inventario order by situacao, id_inventario"});
    m_query.open();

    report::TableDataSource table({{"ID_INVENTARIO", FieldKind::Number},
                                   {"DATA_BASE_ESTOQUE", FieldKind::DateTime},
                                   {"SITUACAO", FieldKind::Number},
                                   {"DESCRICAO", FieldKind::Text}});
    for (m_query.first(); !m_query.eof(); m_query.next()) {
        QVariantList row;
        for (const char *name : {"ID_INVENTARIO", "DATA_BASE_ESTOQUE", "SITUACAO", "DESCRICAO"})
            row << m_query.fieldByName(name).value();
        table.addRow(row);
    }
    m_query.close();
    m_query.open();

    report::Report fromQuery = makeReport(&m_pipeline);
    report::Report fromTable = makeReport(&table);
    report::LayoutEngine queryEngine(fromQuery);
    report::LayoutEngine tableEngine(fromTable);
    ASSERT_EQ(queryEngine.pageCount(), tableEngine.pageCount());
    ASSERT_GT(queryEngine.pageCount(), 2);
    int texts = 0;
    for (int number = 1; number <= tableEngine.pageCount(); ++number) {
        const auto expected = tableEngine.page(number)->texts();
        const auto actual = queryEngine.page(number)->texts();
        ASSERT_EQ(actual.size(), expected.size()) << "page " << number;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i]->elementName, expected[i]->elementName);
            EXPECT_EQ(actual[i]->text, expected[i]->text);
            EXPECT_EQ(actual[i]->rect, expected[i]->rect);
            ++texts;
        }
    }
    EXPECT_GT(texts, 12);
    // Totals run over every record printed so far: 3+6, then +1+4, then +2+5.
    QStringList sums;
    for (int number = 1; number <= queryEngine.pageCount(); ++number) {
        for (const auto *text : queryEngine.page(number)->texts("sum"))
            sums << text->text;
    }
    EXPECT_EQ(sums, QStringList({"9", "14", "21"}));
}
