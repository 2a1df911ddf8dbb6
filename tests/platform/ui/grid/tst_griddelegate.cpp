#include "gridtestserver.h"

#include "datagrid.h"

#include <korax/db/datasource.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace korax;

namespace {

// The box of the pixels darker than the background inside area; null when there are none.
QRect inkBox(const QImage &image, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Cells with the texts of each case, painted by the grid and by QPainter::drawText in
// the same rectangle: the text lands on the same pixels, whichever way the grid draws it.
class GridDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_grid.setDataSource(&m_source);
        m_grid.resize(640, 240);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
    }

    void open(const QString &sql)
    {
        m_query = GridTestServer::instance().query(sql);
        m_source.setDataSet(m_query.get());
        m_query->open();
        QCoreApplication::processEvents();
    }

    // The cell's text as drawText places it, on the grid's base colour.
    QImage reference(const QRect &cell, const QString &text, Qt::Alignment alignment) const
    {
        QImage image(m_grid.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(m_grid.font());
        painter.setPen(Qt::black);
        const int margin = m_grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_grid) + 1;
        const QRect textRect = cell.adjusted(margin, 0, -margin, 0);
        painter.drawText(textRect, int(alignment) | Qt::TextSingleLine,
                         m_grid.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
        return image;
    }

    std::unique_ptr<db::Query> m_query;
    db::DataSource m_source;
    ui::DataGrid m_grid;
};

TEST_F(GridDelegateTest, cellTextLandsWhereDrawTextPutsItAndFittedColumnsShowItWhole)
{
    // Left-aligned text (accented, a mark to combine, symbols outside Latin) and
    // right-aligned numbers; the second row is the widest of each column. The first,
    // current row is drawn highlighted and is not compared.
    open(QStringLiteral("select '-' produto, '-' marca, '-' simbolo, 0 peso from dual "
                        "union all select 'Coxão Mole Extra', 'Ça\u0301', 'Ωmega ✓', 1234567.5 from dual "
                        "union all select 'Acém', 'a', 'x', 7 from dual"));
    ASSERT_EQ(m_grid.model()->rowCount(), 3);
    const QImage painted = m_grid.viewport()->grab().toImage();

    for (int row = 1; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(row).arg(column).toStdString());
            const QModelIndex index = m_grid.model()->index(row, column);
            const QRect cell = m_grid.visualRect(index);
            const QString text = m_grid.cellText(row, column);
            const Qt::Alignment alignment(m_grid.model()->data(index, Qt::TextAlignmentRole).toInt());
            const QRect inside = cell.adjusted(0, 0, -2, -2); // off the grid lines
            const QRect expected = inkBox(reference(cell, text, alignment), inside);
            const QRect actual = inkBox(painted, inside);
            ASSERT_FALSE(expected.isNull());
            EXPECT_LE(std::abs(actual.left() - expected.left()), 1) << text.toStdString();
            EXPECT_LE(std::abs(actual.right() - expected.right()), 1) << text.toStdString();
            EXPECT_LE(std::abs(actual.top() - expected.top()), 1) << text.toStdString();
            EXPECT_LE(std::abs(actual.bottom() - expected.bottom()), 1) << text.toStdString();
            if (row == 1) {
                // Fitted to the widest text: nothing elided.
                const QFontMetrics metrics = m_grid.fontMetrics();
                EXPECT_EQ(metrics.elidedText(text, Qt::ElideRight, cell.width() - 6), text);
            }
        }
    }
}

TEST_F(GridDelegateTest, textWiderThanItsColumnIsElidedInsideTheCell)
{
    open(QStringLiteral("select '-' produto, 1 n from dual "
                        "union all select 'Paleta sem osso resfriada embalada a vácuo', 2 from dual"));
    ui::ColumnSettings settings = m_grid.columnSettings(QStringLiteral("PRODUTO"));
    settings.width = 90;
    m_grid.setColumnSettings(QStringLiteral("PRODUTO"), settings);
    QCoreApplication::processEvents();
    const QModelIndex index = m_grid.model()->index(1, 0);
    const QRect cell = m_grid.visualRect(index);
    ASSERT_LE(m_grid.horizontalHeader()->sectionSize(0), 90);
    const QImage painted = m_grid.viewport()->grab().toImage();
    const QRect inside = cell.adjusted(0, 0, -2, -2);
    const QRect expected = inkBox(reference(cell, m_grid.cellText(1, 0), Qt::AlignLeft | Qt::AlignVCenter), inside);
    const QRect actual = inkBox(painted, inside);
    EXPECT_LE(std::abs(actual.right() - expected.right()), 1);
    EXPECT_LE(std::abs(actual.left() - expected.left()), 1);
    // Nothing spills past the column's edge.
    EXPECT_LT(actual.right(), cell.right() - 1);
}

} // namespace
