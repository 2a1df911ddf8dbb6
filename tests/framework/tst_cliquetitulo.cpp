#include "basewindowtest.h"
#include "gridtestserver.h"

#include "C_Consult_Form5.h"
#include "datagrid.h"
#include "gridheader.h"

#include <korax/db/datasource.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A consultation window with one grid whose title clicks sort its query.
class ConsultWindow : public TF_Consult_Form5
{
public:
    ConsultWindow()
    {
        grid = new korax::ui::DataGrid(this);
        clientLayout()->addWidget(grid, 1);
        query = GridTestServer::instance().query(QString());
        source.setDataSet(query.get());
        grid->setDataSource(&source);
        bindTitleClick(grid);
        resize(600, 400);
    }

    void clickTitle(int column)
    {
        korax::ui::GridHeader *header = grid->titleHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    korax::ui::DataGrid *grid;
    std::unique_ptr<korax::db::Query> query;
    korax::db::DataSource source;
};

const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrder = QStringLiteral("/* Clausula ORDER BY */");

struct SortCase
{
    const char *name;
    QStringList sql;
    int column;
    int clicks;
    QStringList expected;
};

void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliqueTituloTest : public BaseWindowTest, public ::testing::WithParamInterface<SortCase>
{
};

const QString kBoxes = QStringLiteral("select id_lote_entrada, peso from korax_pcp.lote_entrada");

TEST_P(CliqueTituloTest, rebuildsTheSortClauseAndReopens)
{
    const SortCase &c = GetParam();
    ConsultWindow window;
    window.query->setSql(c.sql);
    window.query->open();
    showActive(&window);
    for (int i = 0; i < c.clicks; ++i)
        window.clickTitle(c.column);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window.query->sql(), c.expected);
    EXPECT_TRUE(window.query->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Clauses, CliqueTituloTest,
    ::testing::Values(
        SortCase{"noMarkersAppendsBothMarkersAndTheSortLine",
                 {kBoxes}, 1, 1,
                 {kBoxes, kWhere, kOrder, QStringLiteral("ORDER BY \"PESO\"")}},
        SortCase{"aSecondClickReplacesOnlyTheSortPart",
                 {kBoxes}, 0, 2,
                 {kBoxes, kWhere, kOrder, QStringLiteral("ORDER BY \"ID_LOTE_ENTRADA\"")}},
        SortCase{"theLastMarkerLineStartsTheSortClause",
                 {kBoxes, kWhere, QStringLiteral("where peso > 0"), kOrder,
                  QStringLiteral("order by id_lote_entrada desc")},
                 1, 1,
                 {kBoxes, kWhere, QStringLiteral("where peso > 0"), kOrder,
                  QStringLiteral("ORDER BY \"PESO\"")}},
        SortCase{"aMarkerOnTheFirstLineCountsAsNotFound",
                 {kOrder + QStringLiteral(" ") + kBoxes}, 1, 1,
                 {kOrder + QStringLiteral(" ") + kBoxes, kWhere, kOrder,
                  QStringLiteral("ORDER BY \"PESO\"")}},
        SortCase{"aQuoteInTheFieldNameIsDoubled",
                 {QStringLiteral("select id_lote_entrada \"Caixa \"\"N\"\"\" from korax_pcp.lote_entrada")},
                 0, 1,
                 {QStringLiteral("select id_lote_entrada \"Caixa \"\"N\"\"\" from korax_pcp.lote_entrada"),
                  kWhere, kOrder, QStringLiteral("ORDER BY \"Caixa \"\"N\"\"\"")}}),
    [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

TEST_F(BaseWindowTest, theSortedQueryListsItsRowsInTheClickedOrder)
{
    ConsultWindow window;
    window.query->setSqlText(kBoxes + QStringLiteral(" where rownum <= 40"));
    window.query->open();
    showActive(&window);
    window.clickTitle(1);
    ASSERT_TRUE(window.query->isActive());
    double previous = -1;
    while (!window.query->eof()) {
        const double peso = window.query->field(1).asFloat();
        EXPECT_GE(peso, previous);
        previous = peso;
        window.query->next();
    }
    EXPECT_EQ(window.grid->fieldName(1), QStringLiteral("PESO"));
}

TEST_F(BaseWindowTest, aFailingReopenKeepsTheClauseLeavesTheQueryClosedAndReportsTheError)
{
    ConsultWindow window;
    // The statement's own ordering makes the appended one invalid.
    const QStringList sql{kBoxes, QStringLiteral("order by 1")};
    window.query->setSql(sql);
    window.query->open();
    showActive(&window);
    window.clickTitle(1);
    ASSERT_EQ(m_errors.size(), 1);
    const QStringList expected = sql + QStringList{kWhere, kOrder, QStringLiteral("ORDER BY \"PESO\"")};
    EXPECT_EQ(window.query->sql(), expected);
    EXPECT_FALSE(window.query->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.grid->columnCount(), 0);
}

} // namespace
