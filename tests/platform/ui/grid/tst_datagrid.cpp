/*
 * Drives a DataGrid shown in a window over a real query and checks it from the outside: through
 * the model, the header, simulated input and grabbed pixels. Data goes from the query through a
 * DataSource to the grid's DataSetModel, while clicks and keys go the other way and move the
 * dataset's record. The fixture connects these once with the query still closed, and each test
 * then calls openRows to load as many rows as it needs. Record numbers count from 1 and grid rows
 * from 0, so row 3 is record 4. The drawing tests compare the grid's own painting with Qt's, pixel
 * by pixel.
 */
#include "gridtestserver.h"

#include "datagrid.h"
#include "datasetmodel.h"
#include "gridheader.h"

#include <korax/db/datasource.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace korax;

namespace {

// A grid on screen (offscreen) over a query of generated rows.
class DataGridTest : public ::testing::Test
{
protected:
    // The query is attached unopened, so the grid first sees data when a test calls openRows.
    // Exposure is awaited because the tests rely on a laid out, painted window for cell positions,
    // mouse input and grabs.
    void SetUp() override
    {
        m_query = GridTestServer::instance().query(GridTestServer::generatedRows(1000));
        m_source.setDataSet(m_query.get());
        m_grid.setDataSource(&m_source);
        m_grid.resize(420, 300);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
    }

    // Replaces the fixture's statement and loads the rows. Events are processed after the open so
    // that work the grid or Qt has queued, such as layout and scroll bar ranges, is done before a
    // test measures anything.
    void openRows(int rows)
    {
        m_query->close();
        m_query->setSqlText(GridTestServer::generatedRows(rows));
        m_query->open();
        QCoreApplication::processEvents();
    }

    // The point is in viewport coordinates, so clicks at it must be sent to m_grid.viewport() and
    // not to the grid itself.
    QPoint cellCentre(int row, int column)
    {
        return m_grid.visualRect(m_grid.model()->index(row, column)).center();
    }

    // Members are destroyed in reverse order: the grid goes first, then the source it was given,
    // and last the query the source refers to. Keep this order when adding members.
    std::unique_ptr<db::Query> m_query;
    db::DataSource m_source;
    ui::DataGrid m_grid;
};

TEST_F(DataGridTest, openingAHundredThousandRowsReadsOnlyAFirstBlock)
{
    openRows(100000);
    ASSERT_TRUE(m_query->isActive());
    EXPECT_GT(m_grid.model()->rowCount(), 0);
    // The bound is two blocks and not one, which leaves room for a further block fetched to fill
    // the view.
    EXPECT_LE(m_query->fetchedCount(), 2 * m_grid.dataModel()->blockSize());
    EXPECT_TRUE(m_grid.model()->canFetchMore(QModelIndex()));

    // Scrolling down reads more, and the dataset stays on its first record.
    const int before = m_grid.model()->rowCount();
    // The maximum is read again on each turn because it grows as rows arrive. Reaching the bottom
    // is what makes the view ask its model for more, and the events let that happen before the
    // next jump.
    for (int i = 0; i < 3; ++i) {
        m_grid.verticalScrollBar()->setValue(m_grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    EXPECT_GT(m_grid.model()->rowCount(), before);
    EXPECT_LT(m_query->fetchedCount(), 100000);
    // Reading ahead for display must not move the cursor: the record is still the first although
    // the view has scrolled far below it.
    EXPECT_EQ(m_query->recNo(), 1);
    EXPECT_TRUE(m_query->bof());
    EXPECT_EQ(m_grid.currentRow(), 0);
}

TEST_F(DataGridTest, readsEveryRowOfAShortListAndStopsThere)
{
    openRows(250);
    // Reads to the end at once, without scrolling; afterwards canFetchMore must be false or the
    // view would keep asking.
    m_grid.dataModel()->fetchAll();
    EXPECT_EQ(m_grid.model()->rowCount(), 250);
    EXPECT_FALSE(m_grid.model()->canFetchMore(QModelIndex()));
    // Row values are the dataset's rows, in order.
    m_query->first();
    // From record 1, 249 steps reach record 250, which is row 249 in the grid.
    for (int i = 0; i < 249; ++i)
        m_query->next();
    EXPECT_EQ(m_grid.dataModel()->value(249, 0), m_query->field(0).value());
    EXPECT_EQ(m_grid.currentRow(), 249);
}

TEST_F(DataGridTest, theGridsRowAndTheDatasetsRecordFollowEachOther)
{
    openRows(1000);
    // A click on a cell makes its row the dataset's current record.
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, cellCentre(3, 1));
    // Row 3 is the fourth record, and the clicked column becomes the selected index.
    EXPECT_EQ(m_query->recNo(), 4);
    EXPECT_EQ(m_grid.selectedIndex(), 1);
    // Down arrow moves the record too.
    QTest::keyClick(&m_grid, Qt::Key_Down);
    EXPECT_EQ(m_query->recNo(), 5);
    EXPECT_EQ(m_query->field(0).value(), m_grid.dataModel()->value(4, 0));

    // Moving the dataset past the rows read so far brings the grid along.
    m_query->first();
    // 600 steps from the first record lead to record 601, row 600. That is beyond what the grid
    // has loaded for display, so it must read at least 601 rows before it can make that row
    // current.
    for (int i = 0; i < 600; ++i)
        m_query->next();
    EXPECT_EQ(m_grid.currentRow(), 600);
    EXPECT_GE(m_grid.model()->rowCount(), 601);
    EXPECT_EQ(m_grid.currentIndex().row(), 600);
    EXPECT_EQ(m_grid.dataModel()->value(600, 0), m_query->field(0).value());
    // The vertical header carries the marker as its text on the current row; row 3, current
    // earlier in the test, must have lost it.
    EXPECT_EQ(m_grid.model()->headerData(600, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_TRUE(m_grid.model()->headerData(3, Qt::Vertical).toString().isEmpty());
}

TEST_F(DataGridTest, reopeningWithAnotherStatementRebuildsColumnsAndRows)
{
    openRows(1000);
    EXPECT_EQ(m_grid.columnCount(), 5);
    EXPECT_EQ(m_grid.fieldName(0), QStringLiteral("A_ID"));

    m_query->close();
    // Closing alone must already empty the grid; without this check, leftover columns could be
    // mistaken for the next statement's.
    EXPECT_EQ(m_grid.columnCount(), 0);
    EXPECT_EQ(m_grid.model()->rowCount(), 0);

    m_query->setSqlText(QStringLiteral("select 'x' letra, 2 numero from dual"));
    m_query->open();
    EXPECT_EQ(m_grid.columnCount(), 2);
    EXPECT_EQ(m_grid.model()->rowCount(), 1);
    EXPECT_EQ(m_grid.cellText(0, 0), QStringLiteral("x"));
    // The unquoted alias numero comes back from the server in upper case, and the column's title
    // defaults to that field name.
    EXPECT_EQ(m_grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NUMERO"));
}

// While a ControlsDisabled object lives, the dataset tells the grid nothing; the grid catches up
// when the block ends. The three blocks cover the possible outcomes: same columns with other rows,
// other columns, and a statement that fails. The spies count from their creation, so the later
// counts include the earlier blocks.
TEST_F(DataGridTest, aStatementChangedWithTheControlsDisabledRefreshesTheRowsOnce)
{
    openRows(1000);
    ui::GridHeader *header = m_grid.titleHeader();
    // Widened before the search so that the test can tell a kept column from one rebuilt at its
    // default width.
    header->resizeSection(3, 140); // the user widens PESO
    QSignalSpy resets(m_grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy rebuilt(m_grid.dataModel(), &ui::DataSetModel::columnsRebuilt);
    QSignalSpy replaced(m_grid.dataModel(), &ui::DataSetModel::rowsReplaced);
    const int rowsBefore = m_grid.model()->rowCount();

    {
        // A search: the same columns, other rows.
        const db::ControlsDisabled quiet(*m_query);
        m_query->setSqlText(GridTestServer::generatedRows(3));
        m_query->open();
        EXPECT_EQ(m_grid.model()->rowCount(), rowsBefore) << "nothing reaches the grid while disabled";
    }
    // With the same columns the rows are swapped through rowsReplaced alone. A model reset or a
    // column rebuild here would throw away view state such as the column widths.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(m_grid.model()->rowCount(), 3);
    // Moves to record 3, so the grid's current row must be 2, which shows that the two still
    // follow each other after the swap.
    m_query->last();
    EXPECT_EQ(m_grid.dataModel()->value(2, 0), m_query->field(0).value());
    EXPECT_EQ(header->sectionSize(3), 140) << "the user's width stays";
    EXPECT_EQ(m_grid.currentIndex().row(), 2);

    {
        // Other columns: rebuilt, once.
        const db::ControlsDisabled quiet(*m_query);
        m_query->setSqlText(QStringLiteral("select 'x' letra from dual"));
        m_query->open();
    }
    // The count was 0 after the first block, so 1 means that this block rebuilt the columns
    // exactly once.
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(m_grid.columnCount(), 1);
    EXPECT_EQ(m_grid.cellText(0, 0), QStringLiteral("x"));

    {
        // A statement that fails leaves the grid as closed as its query.
        const db::ControlsDisabled quiet(*m_query);
        m_query->setSqlText(QStringLiteral("select from"));
        // The exception is caught inside the block, so the guard still ends normally and the grid
        // then learns that the query is closed.
        EXPECT_ANY_THROW(m_query->open());
    }
    EXPECT_FALSE(m_query->isActive());
    EXPECT_EQ(m_grid.columnCount(), 0);
    EXPECT_EQ(m_grid.model()->rowCount(), 0);
}

TEST_F(DataGridTest, titlesAreBoldHotTrackedAndClickableWithoutSelectingTheColumn)
{
    openRows(1000);
    ui::GridHeader *header = m_grid.titleHeader();
    EXPECT_TRUE(header->font().bold());
    QSignalSpy clicks(&m_grid, &ui::DataGrid::titleClicked);

    // Ten pixels into the third title, at half height, which keeps clear of the edge where a press
    // would start a resize.
    const QPoint title(header->sectionViewportPosition(2) + 10, header->height() / 2);
    QTest::mouseMove(header->viewport(), title);
    EXPECT_EQ(header->hotSection(), 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(clicks.count(), 1);
    // The signal's first argument is a DataGridColumn packed in a QVariant; it must name the
    // field, the index and the grid it came from.
    const auto column = clicks.at(0).at(0).value<ui::DataGridColumn>();
    EXPECT_EQ(column.fieldName(), QStringLiteral("C_ID"));
    EXPECT_EQ(column.index(), 2);
    EXPECT_EQ(column.grid(), &m_grid);
    // Only the current cell stays selected.
    EXPECT_EQ(m_grid.selectionModel()->selectedIndexes().size(), 1);

    // Beyond the last section no title is under the mouse, which the header reports as -1.
    QTest::mouseMove(header->viewport(), QPoint(header->length() + 50, header->height() / 2));
    EXPECT_EQ(header->hotSection(), -1);
}

// The grid fills its own lines between cells; they must cover the pixels
// QTableView's solid lines do, whatever is hidden, scrolled or mirrored.
TEST_F(DataGridTest, gridLinesFallWhereQtDrawsThem)
{
    // One arrangement of the grid to compare. The name goes to SCOPED_TRACE, so a failing image
    // tells which arrangement it belongs to.
    struct Case
    {
        const char *name;
        int rows;
        // Runs after the rows are open, because scrolling and hiding need existing rows and
        // columns.
        std::function<void(ui::DataGrid &)> arrange;
    };
    const std::vector<Case> cases{
        {"a few rows, columns narrower than the grid", 4, [](ui::DataGrid &) {}},
        {"a screen and more, scrolled", 200,
         [](ui::DataGrid &grid) { grid.verticalScrollBar()->setValue(7); }},
        {"a hidden column and a hidden row", 30,
         [](ui::DataGrid &grid) {
             grid.setColumnHidden(1, true);
             grid.setRowHidden(2, true);
         }},
        {"right to left", 30, [](ui::DataGrid &grid) { grid.setLayoutDirection(Qt::RightToLeft); }},
        {"no row indicator", 30, [](ui::DataGrid &grid) { grid.setRowIndicator(false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openRows(c.rows);
        c.arrange(m_grid);
        QCoreApplication::processEvents();
        // With NoPen QTableView draws no lines, so the lines in this picture are those the grid
        // fills itself. The second grab has Qt's solid lines, and the two must be identical.
        m_grid.setGridStyle(Qt::NoPen);
        const QImage own = m_grid.viewport()->grab().toImage();
        m_grid.setGridStyle(Qt::SolidLine); // QTableView draws them
        const QImage qts = m_grid.viewport()->grab().toImage();
        EXPECT_EQ(own, qts);
        // Not two pictures without lines: one runs under the first row.
        const QRect cell = m_grid.visualRect(m_grid.model()->index(0, 0));
        QStyleOption option;
        option.initFrom(&m_grid);
        // The style hint returns the colour as an int holding an ARGB value, hence the conversion
        // through QRgb.
        const QColor lineColour = QColor::fromRgba(
            QRgb(m_grid.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &m_grid)));
        // Scrolled away, the first row has no line inside the picture, so the check is skipped.
        // Otherwise the line is the pixel row just below the cell, since visualRect leaves the
        // line out.
        if (!m_grid.isRowHidden(0) && m_grid.verticalScrollBar()->value() == 0) {
            EXPECT_EQ(own.pixelColor(cell.center().x(), cell.bottom() + 1), lineColour);
        }

        // The same grid serves all cases, so what a case may have changed is undone before the
        // next; a column left hidden would silently alter the later pictures.
        m_grid.setGridStyle(Qt::NoPen);
        m_grid.setLayoutDirection(Qt::LeftToRight);
        m_grid.setRowIndicator(true);
        m_grid.setColumnHidden(1, false);
        m_grid.setRowHidden(2, false);
    }
}

// Titles and the row marker are drawn as glyph runs; a plain QHeaderView set up
// alike, beside them in the same window, must paint the same pixels.
TEST_F(DataGridTest, titlesAndTheRowMarkerLookAsTheStyleDrawsThem)
{
    openRows(30);
    // Two steps put the marker on row 2, so it is compared away from the top edge.
    m_query->next();
    m_query->next();
    m_grid.setColumnTitle(QStringLiteral("B_ID"), QStringLiteral("Código açúcar"));
    m_grid.setColumnTitle(QStringLiteral("C_ID"), QStringLiteral("Título largo demais para a coluna"));
    m_grid.titleHeader()->resizeSection(2, 40); // elided by the style
    QCoreApplication::processEvents();

    for (QHeaderView *own : {static_cast<QHeaderView *>(m_grid.titleHeader()), m_grid.verticalHeader()}) {
        SCOPED_TRACE(own->orientation() == Qt::Horizontal ? "titles" : "row marker");
        // A child of the grid, so it takes the same style and palette. It lives for one turn of
        // the loop and is removed from the grid at the end of that turn.
        QHeaderView plain(own->orientation(), &m_grid);
        plain.setModel(m_grid.model());
        plain.setFont(own->font());
        plain.setDefaultAlignment(own->defaultAlignment());
        plain.setHighlightSections(own->highlightSections());
        plain.setSectionsClickable(own->sectionsClickable());
        plain.setDefaultSectionSize(own->defaultSectionSize());
        // Sections exist only once the model is set, so sizes and hidden states are copied after
        // setModel.
        for (int i = 0; i < own->count(); ++i) {
            plain.resizeSection(i, own->sectionSize(i));
            plain.setSectionHidden(i, own->isSectionHidden(i));
        }
        plain.setGeometry(own->geometry());
        plain.show();
        QCoreApplication::processEvents();
        // Images of different sizes could never be equal, so a geometry mistake stops here with a
        // clearer message.
        ASSERT_EQ(plain.viewport()->size(), own->viewport()->size());
        const QImage mine = own->viewport()->grab().toImage();
        EXPECT_EQ(mine, plain.viewport()->grab().toImage());
        // Not two empty pictures: some text is there.
        bool ink = false;
        // Stops at the first pixel darker than grey level 100, which counts as text.
        for (int y = 0; y < mine.height() && !ink; ++y)
            for (int x = 0; x < mine.width() && !ink; ++x)
                ink = qGray(mine.pixel(x, y)) < 100;
        EXPECT_TRUE(ink);
    }
}

// The title under the mouse shows a wash and an underline drawn over its section.
TEST_F(DataGridTest, theHotTitleIsDrawnRaised)
{
    openRows(30);
    ui::GridHeader *header = m_grid.titleHeader();
    const QRect section(header->sectionViewportPosition(2), 0, header->sectionSize(2), header->height());
    // Taken before the mouse moves over the title, so that the two pictures differ by the hot
    // state alone.
    const QImage cold = header->viewport()->grab().toImage();
    QTest::mouseMove(header->viewport(), section.center());
    ASSERT_EQ(header->hotSection(), 2);
    const QImage hot = header->viewport()->grab().toImage();
    // QRect::bottom() is the last pixel row inside the section, so the underline is expected on
    // the row just above it.
    const QPoint underline(section.center().x(), section.bottom() - 1);
    EXPECT_EQ(hot.pixelColor(underline), header->palette().color(QPalette::Highlight));
    EXPECT_NE(hot.pixelColor(underline), cold.pixelColor(underline));
    // The other titles stay as they were.
    const QRect first(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
    EXPECT_EQ(hot.copy(first), cold.copy(first));
}

TEST_F(DataGridTest, selectedIndexMovesTheCurrentColumnOnTheSameRecord)
{
    openRows(1000);
    // Two steps from record 1 give record 3, row 2. Changing the column must leave both as they
    // are, hence index(2, 3) below.
    m_query->next();
    m_query->next();
    m_grid.setSelectedIndex(3);
    EXPECT_EQ(m_grid.selectedIndex(), 3);
    EXPECT_EQ(m_grid.currentIndex(), m_grid.model()->index(2, 3));
    EXPECT_EQ(m_query->recNo(), 3);
    m_grid.setSelectedIndex(99); // out of range: ignored
    EXPECT_EQ(m_grid.selectedIndex(), 3);
}

} // namespace
