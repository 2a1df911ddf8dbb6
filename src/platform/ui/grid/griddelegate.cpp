#include "griddelegate.h"

#include "datagrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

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
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        const int flags = (alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter))
                          | Qt::TextSingleLine;
        // drawText clips to its rectangle: no clip region of our own to set up per cell.
        painter->setFont(option.font);
        painter->setPen(colors.text);
        const QFontMetrics &metrics = option.fontMetrics;
        if (metrics.horizontalAdvance(text) > textRect.width())
            painter->drawText(textRect, flags, metrics.elidedText(text, option.textElideMode, textRect.width()));
        else
            painter->drawText(textRect, flags, text);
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
    cell.palette.setColor(QPalette::Text, colors.text);
    cell.palette.setColor(QPalette::WindowText, colors.text);
    cell.backgroundBrush = colors.background;
    QStyledItemDelegate::paint(painter, cell, index);
}

} // namespace korax::ui
