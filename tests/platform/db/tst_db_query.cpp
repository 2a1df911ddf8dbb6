#include "dberrorof.h"
#include "testserver.h"

#include <korax/db/database.h>
#include <korax/db/datasource.h>
#include <korax/db/dberror.h>
#include <korax/db/query.h>

#include <korax/server/error.h>
#include <korax/server/session.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace korax::db;

namespace {

// Every test runs on an open "Data_Base" of its own.
class QueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_database.setDatabaseName(QStringLiteral("Data_Base"));
        m_database.setParams(TestServer::instance().loginParams());
    }

    std::unique_ptr<Query> query(const QString &sql)
    {
        auto q = std::make_unique<Query>();
        q->setDatabaseName(QStringLiteral("data_base"));
        q->setSqlText(sql);
        return q;
    }

    long long scalar(const QString &sql)
    {
        auto q = query(sql);
        q->open();
        return q->field(0).asInteger();
    }

    Database m_database;
};

TEST_F(QueryTest, repeatedNamesShareOneValueWhateverTheirCase)
{
    auto q = query(QStringLiteral("select :id_inventario a, :ID_INVENTARIO b, :1 c, ':x' d from dual"));
    ASSERT_EQ(q->paramCount(), 2);
    EXPECT_EQ(q->params().at(0).name(), QStringLiteral("id_inventario"));
    q->paramByName(QStringLiteral("ID_INVENTARIO")).setAsFloat(8266.5);
    q->paramByName(QStringLiteral("1")).setAsString(QStringLiteral("um"));
    q->open();
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("A")).asFloat(), 8266.5);
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("B")).asFloat(), 8266.5);
    EXPECT_EQ(q->fieldByName(QStringLiteral("C")).asString(), QStringLiteral("um"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("D")).asString(), QStringLiteral(":x"));

    EXPECT_EQ(errorOf([&] { q->paramByName(QStringLiteral("nope")); }), "Parameter 'nope' not found");
}

TEST_F(QueryTest, changingTheStatementClosesItReparsesAndKeepsValuesOfKeptNames)
{
    auto q = query(QStringLiteral("select :a x, :b y from dual"));
    QSignalSpy changed(q.get(), &Query::sqlChanged);
    q->paramByName(QStringLiteral("a")).setAsInteger(5);
    q->open();
    q->setSql({QStringLiteral("select :A x,"), QStringLiteral(":c z from dual")});
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(q->paramCount(), 2);
    EXPECT_EQ(q->params().findParam(QStringLiteral("b")), nullptr);
    EXPECT_TRUE(q->paramByName(QStringLiteral("c")).isNull());
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("x")).asInteger(), 5);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("z")).isNull());
}

struct BindCase
{
    const char *name;
    std::function<void(Param &)> set;
    FieldType type;
    std::function<void(const Field &)> check;
};

TEST_F(QueryTest, typedParametersComeBackAsTypedFields)
{
    const BindCase cases[] = {
        {"float", [](Param &p) { p.setAsFloat(1234.625); }, FieldType::Float,
         [](const Field &f) {
             EXPECT_DOUBLE_EQ(f.asFloat(), 1234.625);
             EXPECT_EQ(f.asInteger(), 1235);
             EXPECT_EQ(f.asString(), QStringLiteral("1234.625"));
         }},
        {"integer", [](Param &p) { p.setAsInteger(42); }, FieldType::Integer,
         [](const Field &f) {
             EXPECT_EQ(f.asInteger(), 42);
             EXPECT_DOUBLE_EQ(f.asFloat(), 42.0);
             EXPECT_EQ(f.asString(), QStringLiteral("42"));
         }},
        {"string", [](Param &p) { p.setAsString(QStringLiteral("Açougue 'A'")); }, FieldType::String,
         [](const Field &f) { EXPECT_EQ(f.asString(), QStringLiteral("Açougue 'A'")); }},
        {"null", [](Param &p) { p.setAsFloat(3); p.clear(); }, FieldType::Unknown,
         [](const Field &f) {
             EXPECT_TRUE(f.isNull());
             EXPECT_EQ(f.asFloat(), 0.0);
             EXPECT_EQ(f.asInteger(), 0);
             EXPECT_EQ(f.asDateTime(), 0.0);
             EXPECT_EQ(f.asString(), QString());
         }},
    };
    for (const BindCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto q = query(QStringLiteral("select :v v from dual"));
        c.set(q->paramByName(QStringLiteral("V")));
        q->open();
        const Field &field = q->fieldByName(QStringLiteral("v"));
        EXPECT_EQ(field.dataType(), c.type);
        EXPECT_EQ(field.isNull(), c.type == FieldType::Unknown);
        c.check(field);
    }
}

TEST_F(QueryTest, tableColumnsKeepTheirDeclaredTypesAndNullsReadAsZeroOrEmpty)
{
    auto q = query(QStringLiteral("select i.id_inventario, i.data, i.data_base_estoque, "
                                  "decode(i.situacao, 99, 'never') nada, "
                                  "a.nome almoxarifado from korax_pcp.inventario i, korax_mat.almoxarifado a "
                                  "where i.codigo_almoxarifado = a.codigo_almoxarifado "
                                  "and i.data_base_estoque is null"));
    q->open();
    ASSERT_FALSE(q->isEmpty()) << "the demo data holds inventories without a stock base date";
    EXPECT_EQ(q->fieldNames(), (QStringList{QStringLiteral("ID_INVENTARIO"), QStringLiteral("DATA"),
                                            QStringLiteral("DATA_BASE_ESTOQUE"), QStringLiteral("NADA"),
                                            QStringLiteral("ALMOXARIFADO")}));
    EXPECT_EQ(q->fieldByName(QStringLiteral("id_inventario")).dataType(), FieldType::Integer);
    EXPECT_EQ(q->fieldByName(QStringLiteral("Data")).dataType(), FieldType::DateTime);
    EXPECT_EQ(q->fieldByName(QStringLiteral("almoxarifado")).dataType(), FieldType::String);
    EXPECT_EQ(q->fieldByName(QStringLiteral("DATA")).displayLabel(), QStringLiteral("DATA"));
    EXPECT_GT(q->fieldByName(QStringLiteral("DATA")).asDateTime(), 36526.0); // after 2000

    const Field &baseDate = q->fieldByName(QStringLiteral("DATA_BASE_ESTOQUE"));
    EXPECT_EQ(baseDate.dataType(), FieldType::DateTime);
    EXPECT_TRUE(baseDate.isNull());
    EXPECT_EQ(baseDate.asDateTime(), 0.0);
    EXPECT_EQ(baseDate.asString(), QString());
    EXPECT_TRUE(q->fieldByName(QStringLiteral("NADA")).isNull());
    EXPECT_EQ(q->fieldByName(QStringLiteral("NADA")).asString(), QString());

    // Dates read as text in the day/month/year form, with the time unless midnight.
    auto asText = query(QStringLiteral("select data, to_char(data, 'dd/mm/yyyy') dia, "
                                       "to_char(data, 'hh24:mi:ss') hora from korax_pcp.inventario"));
    for (asText->open(); !asText->eof(); asText->next()) {
        const QString time = asText->fieldByName(QStringLiteral("HORA")).asString();
        const QString expected = asText->fieldByName(QStringLiteral("DIA")).asString()
                               + (time == QLatin1String("00:00:00") ? QString() : QLatin1Char(' ') + time);
        EXPECT_EQ(asText->fieldByName(QStringLiteral("DATA")).asString(), expected);
    }

    // A date bound as a date finds its row again.
    const qint64 id = q->fieldByName(QStringLiteral("ID_INVENTARIO")).asInteger();
    auto byDate = query(QStringLiteral("select id_inventario from korax_pcp.inventario "
                                       "where data = :data and id_inventario = :id"));
    byDate->paramByName(QStringLiteral("DATA")).setAsDateTime(q->fieldByName(QStringLiteral("DATA")).asDateTime());
    byDate->paramByName(QStringLiteral("ID")).setAsFloat(double(id));
    byDate->open();
    EXPECT_EQ(byDate->recordCount(), 1);

    EXPECT_EQ(q->findField(QStringLiteral("NOPE")), nullptr);
    EXPECT_EQ(errorOf([&] { q->fieldByName(QStringLiteral("NOPE")); }), "Field 'NOPE' not found");
}

TEST_F(QueryTest, rowsAreFetchedAsTheCursorMovesAndPriorWorksOnTheCache)
{
    const long long total = scalar(QStringLiteral("select count(*) from korax_pcp.lote_entrada"));
    ASSERT_GT(total, 10);
    auto q = query(QStringLiteral("select id_lote_entrada id from korax_pcp.lote_entrada order by id_lote_entrada"));
    DataSource source;
    source.setDataSet(q.get());
    QSignalSpy moved(&source, &DataSource::recordChanged);

    q->open();
    EXPECT_EQ(q->fetchedCount(), 1);
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 1);
    const qint64 firstId = q->fieldByName(QStringLiteral("ID")).asInteger();

    q->next();
    q->next();
    const qint64 thirdId = q->fieldByName(QStringLiteral("ID")).asInteger();
    q->next();
    EXPECT_EQ(q->fetchedCount(), 4);
    EXPECT_EQ(q->recNo(), 4);
    EXPECT_FALSE(q->bof());

    q->prior();
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID")).asInteger(), thirdId);
    q->first();
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID")).asInteger(), firstId);
    q->prior();
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(q->fetchedCount(), 4);

    int visited = 0;
    qint64 previous = -1;
    for (q->first(); !q->eof(); q->next()) {
        const qint64 id = q->fieldByName(QStringLiteral("ID")).asInteger();
        EXPECT_GT(id, previous);
        previous = id;
        ++visited;
    }
    EXPECT_EQ(visited, total);
    EXPECT_EQ(q->recNo(), total); // stays on the last row at the end
    EXPECT_EQ(q->recordCount(), total);
    EXPECT_GE(moved.count(), visited);
}

TEST_F(QueryTest, openingAHugeResultReadsOnlyItsFirstRow)
{
    const long long boxes = scalar(QStringLiteral("select count(*) from korax_pcp.lote_entrada"));
    ASSERT_GT(boxes * boxes * boxes, 1000000);
    auto q = query(QStringLiteral("select a.id_lote_entrada a, b.id_lote_entrada b, c.id_lote_entrada c "
                                  "from korax_pcp.lote_entrada a, korax_pcp.lote_entrada b, "
                                  "korax_pcp.lote_entrada c"));
    q->open();
    EXPECT_EQ(q->fetchedCount(), 1);
    for (int i = 0; i < 10; ++i)
        q->next();
    EXPECT_EQ(q->fetchedCount(), 11);
    q->prior();
    q->first();
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(q->fetchedCount(), 11);
    q->close();
}

TEST_F(QueryTest, hasAtLeastFetchesOnlyWhatItCountsAndLeavesTheCursor)
{
    auto q = query(QStringLiteral("select id_lote_entrada id from korax_pcp.lote_entrada "
                                  "where id_lote_entrada <= 3 order by id_lote_entrada"));
    DataSource source;
    source.setDataSet(q.get());
    QSignalSpy moved(&source, &DataSource::recordChanged);
    q->open();
    moved.clear();

    EXPECT_TRUE(q->hasAtLeast(2));
    EXPECT_EQ(q->fetchedCount(), 2);
    EXPECT_TRUE(q->hasAtLeast(1)); // nothing more to fetch for fewer
    EXPECT_EQ(q->fetchedCount(), 2);
    EXPECT_TRUE(q->hasAtLeast(3));
    EXPECT_FALSE(q->hasAtLeast(4));
    EXPECT_EQ(q->fetchedCount(), 3);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());

    // The cursor walks the rows fetched ahead as it would have fetched them.
    q->next();
    q->next();
    EXPECT_EQ(q->fieldByName(QStringLiteral("ID")).asInteger(), 3);
    q->next();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), 3);

    q->close();
    EXPECT_ANY_THROW(q->hasAtLeast(1));
}

TEST_F(QueryTest, recordCountFetchesTheRestAndAnEmptyResultHasNoCurrentRow)
{
    auto q = query(QStringLiteral("select numero_caixa from korax_pcp.lote_entrada"));
    q->open();
    EXPECT_EQ(q->fetchedCount(), 1);
    const int count = q->recordCount();
    EXPECT_EQ(q->fetchedCount(), count);
    EXPECT_EQ(q->recNo(), 1);

    auto empty = query(QStringLiteral("select numero_caixa from korax_pcp.lote_entrada where 1 = 0"));
    empty->open();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recNo(), 0);
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_TRUE(empty->field(0).isNull());
    empty->next();
    EXPECT_TRUE(empty->eof());

    empty->close();
    EXPECT_EQ(errorOf([&] { empty->next(); }), "Cannot perform this operation on a closed dataset");
}

TEST_F(QueryTest, cachedEditsStayInTheClientCache)
{
    auto fill = query(QStringLiteral("insert into korax.korax_session (name, c_value, n_value) "
                                     "values (:name, :value, :n)"));
    for (int n : {1, 2}) {
        fill->paramByName(QStringLiteral("name")).setAsString(QStringLiteral("row%1").arg(n));
        fill->paramByName(QStringLiteral("value")).setAsString(QStringLiteral("original"));
        fill->paramByName(QStringLiteral("n")).setAsFloat(n);
        fill->execSQL();
    }

    auto q = query(QStringLiteral("select name, c_value, 0 sel from korax.korax_session order by n_value"));
    q->open();
    DataSource source;
    source.setDataSet(q.get());
    QSignalSpy changed(&source, &DataSource::dataChanged);

    EXPECT_EQ(errorOf([&] { q->fieldByName(QStringLiteral("SEL")).setAsInteger(1); }),
              "Dataset not in edit or insert mode");
    q->edit();
    EXPECT_EQ(q->state(), DataSet::State::Edit);
    q->fieldByName(QStringLiteral("SEL")).setAsInteger(1);
    q->fieldByName(QStringLiteral("C_VALUE")).setAsString(QStringLiteral("marked"));
    q->post();
    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("C_VALUE")).setAsString(QStringLiteral("dropped"));
    q->cancel();
    EXPECT_GE(changed.count(), 2);

    q->first();
    EXPECT_EQ(q->fieldByName(QStringLiteral("SEL")).asInteger(), 1);
    EXPECT_EQ(q->fieldByName(QStringLiteral("C_VALUE")).asString(), QStringLiteral("marked"));
    q->next();
    EXPECT_EQ(q->fieldByName(QStringLiteral("SEL")).asInteger(), 0);
    EXPECT_EQ(q->fieldByName(QStringLiteral("C_VALUE")).asString(), QStringLiteral("original"));

    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korax.korax_session where c_value = 'original'")), 2);
    q->close();
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("C_VALUE")).asString(), QStringLiteral("original"));
}

TEST_F(QueryTest, serverErrorsArriveUnchangedAndLeaveTheQueryClosed)
{
    const TestServer &server = TestServer::instance();
    auto direct = korax::server::Session::login(server.dataDir().toStdString(), server.user().toStdString(),
                                                server.password().toStdString());
    const char *statements[] = {
        "select * from korax_pcp.no_such_table",
        "select to_date('31/02/2024', 'dd/mm/yyyy') d from dual",
        "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (null, null)",
        "BEGIN KORAX.PKG_NO_SUCH.PROC; END;",
        "select 1 from dual where",
    };
    for (const char *sql : statements) {
        SCOPED_TRACE(sql);
        std::string expected = "(no error)";
        int expectedCode = 0;
        long long expectedOffset = -2;
        try {
            auto statement = direct->prepare(sql);
            statement->execute();
            while (statement->isQuery() && statement->next()) {
            }
        } catch (const korax::server::Error &error) {
            expected = error.what();
            expectedCode = error.code();
            expectedOffset = error.offset();
        }
        ASSERT_EQ(expected.rfind("ORA-", 0), 0u) << expected;

        auto q = query(QString::fromUtf8(sql));
        try {
            if (QString::fromUtf8(sql).startsWith(QLatin1String("select")))
                q->open();
            else
                q->execSQL();
            ADD_FAILURE() << "no error";
        } catch (const DbError &error) {
            EXPECT_EQ(std::string(error.what()), expected);
            EXPECT_EQ(error.serverCode(), expectedCode);
            EXPECT_EQ(error.offset(), expectedOffset);
        }
        EXPECT_FALSE(q->isActive());
    }
}

TEST_F(QueryTest, afterOpenRunsOnEveryOpenAndOwnersDeleteTheirQueries)
{
    QObject owner;
    auto *q = new Query(&owner);
    q->setDatabaseName(QStringLiteral("DATA_BASE"));
    q->setSqlText(QStringLiteral("select 1 rowid_like, 2 \"Código Inventário\" from dual"));
    int runs = 0;
    QStringList seen;
    q->setAfterOpen([&](DataSet &dataSet) {
        ++runs;
        seen = dataSet.fieldNames();
    });
    q->open();
    q->close();
    q->open();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ROWID_LIKE"), QStringLiteral("Código Inventário")}));
    EXPECT_EQ(m_database.dataSets().size(), 1);
    delete q; // as the owner would
    EXPECT_TRUE(m_database.dataSets().isEmpty());
}

TEST_F(QueryTest, openingAStatementWithoutRowsIsAnErrorAndExecSqlReportsRowsAffected)
{
    auto insert = query(QStringLiteral("insert into korax.korax_session (name, n_value) values ('x', 1)"));
    EXPECT_NE(errorOf([&] { insert->open(); }), "(no error)");
    EXPECT_FALSE(insert->isActive());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korax.korax_session where name = 'x'")), 0);
    insert->execSQL();
    insert->execSQL();
    auto remove = query(QStringLiteral("delete korax.korax_session where name = 'x'"));
    remove->execSQL();
    EXPECT_EQ(remove->rowsAffected(), 2);
    EXPECT_EQ(errorOf([&] { query(QStringLiteral("  "))->open(); }), "No SQL statement available");
}

} // namespace

TEST_F(QueryTest, rowsReadAreReadByPositionAndEqualTextsOneAfterAnotherShareTheirStorage)
{
    auto q = query(QStringLiteral("select 'Câmara ' || 'Fria' almoxarifado, n, case when n = 2 then 'outro' "
                                  "else 'Câmara Fria' end texto from (select 1 n from dual union all select 2 "
                                  "from dual union all select 3 from dual) order by n"));
    q->open();
    // Only the first row is read on open.
    EXPECT_EQ(q->rowValue(0, 0).toString(), QStringLiteral("Câmara Fria"));
    EXPECT_TRUE(q->rowValue(1, 0).isNull());
    q->last();
    struct Cell
    {
        int row;
        int column;
        QVariant expected;
    };
    const Cell cells[] = {
        {0, 1, 1}, {1, 1, 2}, {2, 1, 3}, {1, 2, QStringLiteral("outro")}, {2, 2, QStringLiteral("Câmara Fria")},
        {3, 0, QVariant()}, {-1, 0, QVariant()}, {0, 3, QVariant()}, {0, -1, QVariant()},
    };
    for (const Cell &cell : cells) {
        SCOPED_TRACE(testing::Message() << cell.row << "," << cell.column);
        const QVariant value = q->rowValue(cell.row, cell.column);
        EXPECT_EQ(value.isNull(), cell.expected.isNull());
        if (!cell.expected.isNull()) {
            EXPECT_EQ(value.toString(), cell.expected.toString());
        }
    }
    const auto storage = [&](int row, int column) { return q->rowValue(row, column).toString().constData(); };
    EXPECT_EQ(storage(0, 0), storage(1, 0));
    EXPECT_EQ(storage(1, 0), storage(2, 0));
    EXPECT_NE(storage(0, 2), storage(2, 2)) << "only a text equal to the one just above it is shared";

    // The row in edit reads as edited; the others keep their own value.
    q->edit();
    q->fieldByName(QStringLiteral("ALMOXARIFADO")).setAsString(QStringLiteral("Túnel"));
    EXPECT_EQ(q->rowValue(2, 0).toString(), QStringLiteral("Túnel"));
    EXPECT_EQ(q->rowValue(1, 0).toString(), QStringLiteral("Câmara Fria"));
    q->post();
    EXPECT_EQ(q->rowValue(2, 0).toString(), QStringLiteral("Túnel"));
    EXPECT_EQ(q->rowValue(0, 0).toString(), QStringLiteral("Câmara Fria"));
    q->close();
    EXPECT_TRUE(q->rowValue(0, 0).isNull());
}
