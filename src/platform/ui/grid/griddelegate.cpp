#include "griddelegate.h"

#include "datagrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace korax::ui {

GridDelegate::GridDelegate(DataGrid *grid)
    : QStyledItemDelegate(grid), m_grid(grid)
{
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // Check boxes are the style's to draw.
    if (index.data(Qt::CheckStateRole).isValid()) {
        paintThroughStyle(painter, option, index);
        return;
    }
    // A plain cell is a background and one line of text. Drawn here directly: the
    // style's item drawing lays the text out three times over, and a grid of a few
    // hundred cells is repainted on every scroll and every search.
    const RowColorHook &hook = m_grid->rowColorHook();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                      : QPalette::Inactive;
    RowColors colors;
    colors.text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    colors.background = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    if (hook)
        hook(*m_grid, index.row(), selected, colors);
    if (hook || selected)
        painter->fillRect(option.rect, colors.background);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        painter->setPen(colors.text);
        drawText(painter, option, index, text);
    }
    // The hook's colours are the whole story: no focus wash over them.
    if (!hook && option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = colors.background;
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

int GridDelegate::textMargin(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

void GridDelegate::drawText(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index, const QString &text) const
{
    const int margin = textMargin(option);
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QVariant alignmentData = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment alignment = alignmentData.isValid() ? Qt::Alignment(alignmentData.toInt())
                                                            : Qt::AlignLeft | Qt::AlignVCenter;
    // Whole inside the cell: no clipping to set up, the glyphs go straight down.
    if (m_glyphs.drawAligned(*painter, option.font, textRect, alignment, option.direction, text))
        return;
    const QFontMetrics &metrics = option.fontMetrics;
    // drawText clips to its rectangle: no clip region of our own to set up per cell.
    const int flags = int(alignment) | Qt::TextSingleLine;
    painter->setFont(option.font);
    if (metrics.horizontalAdvance(text) > textRect.width())
        painter->drawText(textRect, flags, metrics.elidedText(text, option.textElideMode, textRect.width()));
    else
        painter->drawText(textRect, flags, text);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(Qt::CheckStateRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics &metrics = option.fontMetrics;
    const qreal width = m_glyphs.layOut(option.font, text) ? m_glyphs.width() : metrics.horizontalAdvance(text);
    return QSize(int(std::ceil(width)) + 2 * textMargin(option), metrics.height());
}

void GridDelegate::paintThroughStyle(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const RowColorHook &hook = m_grid->rowColorHook();
    if (!hook) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    RowColors colors;
    colors.text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    colors.background = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    hook(*m_grid, index.row(), selected, colors);

    painter->fillRect(option.rect, colors.background);
    QStyleOptionViewItem cell = option;
    // The hook's colours are the whole story: no style highlight or focus wash over them.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // The tick is drawn in the text colour inside a box of the base colour: the row's text
    // colour when it shows there (red on an inactive row), else the box's own (the white text
    // of the current row would vanish in the white box).
    const QColor box = option.palette.color(QPalette::Base);
    const QColor tick = std::abs(colors.text.lightnessF() - box.lightnessF()) >= 0.4
                            ? colors.text
                            : option.palette.color(QPalette::Active, QPalette::Text);
    cell.palette.setColor(QPalette::Text, tick);
    cell.palette.setColor(QPalette::WindowText, tick);
    cell.backgroundBrush = colors.background;
    QStyledItemDelegate::paint(painter, cell, index);
}

} // namespace korax::ui
