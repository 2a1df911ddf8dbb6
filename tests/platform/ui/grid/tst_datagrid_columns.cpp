#include "gridtestserver.h"

#include "datagrid.h"
#include "datasetmodel.h"
#include "formatting.h"

#include <korax/db/datasource.h>

#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace korax;

namespace {

// Column settings on a small list of boxes: a mark column, ids, weights, dates.
class GridColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = format::formatSettings();
        format::formatSettings().decimalSeparator = QLatin1Char(',');
        format::formatSettings().thousandSeparator = QLatin1Char('.');
        m_query = GridTestServer::instance().query(QStringLiteral(
            "select 0 sel, a.id_lote_entrada id, a.peso, a.data_etiqueta\n"
            "  from korax_pcp.lote_entrada a, korax_pcp.lote_entrada b where rownum <= 300"));
        m_source.setDataSet(m_query.get());
        m_grid.setDataSource(&m_source);
        m_grid.resize(500, 300);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
    }
    void TearDown() override { format::formatSettings() = m_saved; }

    QRect cell(int row, int column) { return m_grid.visualRect(m_grid.model()->index(row, column)); }

    double serverSum(const QString &expression)
    {
        auto q = GridTestServer::instance().query(
            QStringLiteral("select ") + expression
            + QStringLiteral(" from (select a.peso from korax_pcp.lote_entrada a,"
                             " korax_pcp.lote_entrada b where rownum <= 300)"));
        q->open();
        return q->field(0).asFloat();
    }

    format::FormatSettings m_saved;
    std::unique_ptr<db::Query> m_query;
    db::DataSource m_source;
    ui::DataGrid m_grid;
};

TEST_F(GridColumnsTest, hiddenFieldsAndFormatsHoldAcrossReopens)
{
    m_grid.setFieldHidden(QStringLiteral("id"), true);
    m_grid.setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("#,0.000"));
    m_grid.setDisplayFormat(QStringLiteral("DATA_ETIQUETA"), QStringLiteral("dd/mm/yyyy"));
    m_query->open();
    EXPECT_TRUE(m_grid.isColumnHidden(1));
    EXPECT_FALSE(m_grid.isColumnHidden(2));
    const double peso = m_query->fieldByName(QStringLiteral("PESO")).asFloat();
    EXPECT_EQ(m_grid.cellText(0, 2), format::formatFloat(QStringLiteral("#,0.000"), peso));
    EXPECT_EQ(m_grid.cellText(0, 3),
              format::formatDateTime(QStringLiteral("dd/mm/yyyy"),
                                     m_query->fieldByName(QStringLiteral("DATA_ETIQUETA")).asDateTime()));
    EXPECT_EQ(m_grid.model()->data(m_grid.model()->index(0, 2), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    m_query->close();
    m_query->open();
    EXPECT_TRUE(m_grid.isColumnHidden(1));
    // A hidden field of the dataset hides its column as well.
    m_query->fieldByName(QStringLiteral("PESO")).setVisible(false);
    m_grid.setColumnTitle(QStringLiteral("PESO"), QStringLiteral("Peso (kg)"));
    EXPECT_TRUE(m_grid.isColumnHidden(2));
    EXPECT_EQ(m_grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Peso (kg)"));
}

TEST_F(GridColumnsTest, aCheckBoxColumnMarksTheRowInTheClientCache)
{
    m_grid.setCheckBoxColumn(QStringLiteral("SEL"), QStringLiteral("1"), QStringLiteral("0"), true);
    m_query->open();
    const QModelIndex mark = m_grid.model()->index(2, 0);
    EXPECT_EQ(m_grid.model()->data(mark, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(m_grid.cellText(2, 0).isEmpty());

    // Space on the current mark cell toggles it; the dataset moves to the row.
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, cell(2, 1).center());
    m_grid.setSelectedIndex(0);
    QTest::keyClick(&m_grid, Qt::Key_Space);
    EXPECT_EQ(m_query->recNo(), 3);
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("SEL")).asInteger(), 1);
    EXPECT_EQ(m_query->state(), db::DataSet::State::Browse);
    EXPECT_EQ(m_grid.model()->data(mark, Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Other columns take no edits.
    EXPECT_FALSE(m_grid.model()->flags(m_grid.model()->index(2, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(m_grid.model()->setData(m_grid.model()->index(2, 1), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(GridColumnsTest, viewFieldsAreTheOnlyColumnsAndEditTheirOwnField)
{
    // Out of the dataset's order, without ID and DATA_ETIQUETA.
    m_grid.setViewFields({QStringLiteral("peso"), QStringLiteral("SEL")});
    m_grid.setCheckBoxColumn(QStringLiteral("SEL"), QStringLiteral("1"), QStringLiteral("0"), true);
    m_query->open();
    ASSERT_EQ(m_grid.columnCount(), 2);
    EXPECT_EQ(m_grid.fieldName(0), QStringLiteral("PESO"));
    EXPECT_EQ(m_grid.fieldName(1), QStringLiteral("SEL"));
    EXPECT_EQ(m_grid.columnOfField(QStringLiteral("ID")), -1);
    const double peso = m_query->fieldByName(QStringLiteral("PESO")).asFloat();
    EXPECT_EQ(m_grid.cellValue(0, QStringLiteral("PESO")).toDouble(), peso);

    // The mark in the second column writes SEL, not the dataset's second field.
    const int id = m_query->fieldByName(QStringLiteral("ID")).asInteger();
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, cell(0, 0).center());
    m_grid.setSelectedIndex(1);
    QTest::keyClick(&m_grid, Qt::Key_Space);
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("SEL")).asInteger(), 1);
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("ID")).asInteger(), id);
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("PESO")).asFloat(), peso);
    EXPECT_EQ(m_grid.model()->data(m_grid.model()->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Back to every field, in the dataset's order.
    m_grid.setViewFields({});
    EXPECT_EQ(m_grid.columnCount(), 4);
    EXPECT_EQ(m_grid.fieldName(1), QStringLiteral("ID"));
}

TEST_F(GridColumnsTest, theNextShownColumnSkipsHiddenOnesAndWraps)
{
    m_query->open();
    m_grid.setFieldHidden(QStringLiteral("ID"), true);
    m_grid.setFieldHidden(QStringLiteral("DATA_ETIQUETA"), true);
    const struct
    {
        int from;
        int next;
    } cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ui::nextShownColumn(m_grid, c.from), c.next) << c.from;
    m_grid.setFieldHidden(QStringLiteral("SEL"), true);
    EXPECT_EQ(ui::nextShownColumn(m_grid, 2), 2) << "the only one";
    m_grid.setFieldHidden(QStringLiteral("PESO"), true);
    EXPECT_EQ(ui::nextShownColumn(m_grid, 2), -1);
}

TEST_F(GridColumnsTest, theRowColourHookPaintsRowsSelectedOrNot)
{
    m_query->open();
    m_grid.setRowColorHook([](const ui::DataGrid &grid, int row, bool selected, ui::RowColors &colors) {
        if (selected) {
            colors.text = Qt::white;
            colors.background = QColor(0x0A, 0x24, 0x6A);
        } else if (row % 2 == 1) {
            colors.background = Qt::red;
        }
    });
    m_grid.setFocus();
    QCoreApplication::processEvents();
    const QImage image = m_grid.grab().toImage();
    const auto pixelAt = [&](int row) {
        const QRect r = cell(row, 1);
        return image.pixelColor(m_grid.viewport()->mapTo(&m_grid, QPoint(r.left() + 5, r.center().y())));
    };
    EXPECT_EQ(pixelAt(1), QColor(Qt::red));
    EXPECT_EQ(pixelAt(2), m_grid.palette().color(QPalette::Base));
    // Row 0 is current; its current cell is drawn with the selected colours.
    const QRect current = cell(0, m_grid.selectedIndex());
    EXPECT_EQ(image.pixelColor(m_grid.viewport()->mapTo(&m_grid, QPoint(current.left() + 5, current.center().y()))),
              QColor(0x0A, 0x24, 0x6A));
}

TEST_F(GridColumnsTest, theFooterSumsAndCountsTheWholeList)
{
    m_grid.setFooterSummary(QStringLiteral("ID"), ui::ColumnSettings::Summary::Count,
                            QStringLiteral("Total:,0"));
    m_grid.setFooterSummary(QStringLiteral("PESO"), ui::ColumnSettings::Summary::Sum,
                            QStringLiteral("#,0.00"));
    m_grid.setFooterVisible(true);
    m_query->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_grid.model()->rowCount(), 300);
    EXPECT_EQ(m_grid.footerText(1), QStringLiteral("Total:300"));
    EXPECT_EQ(m_grid.footerText(2),
              format::formatFloat(QStringLiteral("#,0.00"), serverSum(QStringLiteral("sum(peso)"))));
    EXPECT_TRUE(m_grid.footerText(3).isEmpty());
}

TEST_F(GridColumnsTest, automaticWidthsShareTheGridAndSizingToContentFitsTheText)
{
    m_query->open();
    m_grid.setAutoColumnWidths(true);
    QCoreApplication::processEvents();
    QHeaderView *header = m_grid.horizontalHeader();
    EXPECT_EQ(header->length(), m_grid.viewport()->width());

    m_grid.setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("'Peso muito comprido: '#,0.00"));
    m_grid.sizeColumnsToContent();
    EXPECT_FALSE(m_grid.autoColumnWidths());
    const int textWidth = m_grid.fontMetrics().horizontalAdvance(m_grid.cellText(0, 2));
    EXPECT_GE(header->sectionSize(2), textWidth);
    EXPECT_LT(header->sectionSize(0), textWidth);
}

// A column without a width of its own fits its title and the rows of the first screen; a
// width given by the caller, or dragged by the user, holds across reopens.
TEST_F(GridColumnsTest, columnsFitTheirTitleAndTheFirstScreen)
{
    m_grid.setColumnTitle(QStringLiteral("ID"), QStringLiteral("Código do lote de entrada"));
    m_query->open();
    QCoreApplication::processEvents();
    QHeaderView *header = m_grid.horizontalHeader();
    const QFontMetrics titles(header->font());
    const int screenRows = m_grid.viewport()->height() / m_grid.verticalHeader()->defaultSectionSize();
    ASSERT_GT(screenRows, 3);
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        SCOPED_TRACE(m_grid.fieldName(c).toStdString());
        const QString title = m_grid.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GT(header->sectionSize(c), titles.horizontalAdvance(title));
        for (int r = 0; r < screenRows; ++r)
            EXPECT_GT(header->sectionSize(c), m_grid.fontMetrics().horizontalAdvance(m_grid.cellText(r, c)))
                << "row " << r;
    }
    EXPECT_LT(header->sectionSize(0), 60) << "a narrow column takes no fixed width";
    EXPECT_GT(header->sectionSize(1), 120) << "the long title shows whole";

    ui::ColumnSettings peso = m_grid.columnSettings(QStringLiteral("PESO"));
    peso.width = 150;
    m_grid.setColumnSettings(QStringLiteral("PESO"), peso);
    header->resizeSection(3, 222); // the user drags the date column wider
    m_query->close();
    m_query->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(2), 150);
    EXPECT_EQ(header->sectionSize(3), 222);
    EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Interactive) << "the user can resize";
}

// Titles are measured once per text; a new text or font is measured anew.
TEST_F(GridColumnsTest, aTitleIsMeasuredAgainWhenItsTextOrFontChanges)
{
    m_query->open();
    QCoreApplication::processEvents();
    QHeaderView *header = m_grid.horizontalHeader();
    const int idWidth = header->sectionSizeHint(1);
    const int idHeight = header->sizeHint().height();

    m_grid.setColumnTitle(QStringLiteral("ID"), QStringLiteral("Código do lote de entrada"));
    const int longWidth = header->sectionSizeHint(1);
    EXPECT_GT(longWidth, idWidth + 60);
    EXPECT_EQ(header->sectionSize(1), longWidth + 1) << "the column fits its new title";

    QFont larger = header->font();
    larger.setPixelSize(QFontInfo(larger).pixelSize() * 2);
    header->setFont(larger);
    EXPECT_GT(header->sectionSizeHint(1), longWidth + 60);
    EXPECT_GT(header->sizeHint().height(), idHeight);

    m_grid.setColumnTitle(QStringLiteral("ID"), QStringLiteral("ID"));
    EXPECT_LT(header->sectionSizeHint(1), longWidth);
}

} // namespace
