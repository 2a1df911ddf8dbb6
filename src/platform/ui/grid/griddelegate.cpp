#include "griddelegate.h"

#include "datagrid.h"

#include <QPainter>

namespace korax::ui {

GridDelegate::GridDelegate(DataGrid *grid)
    : QStyledItemDelegate(grid), m_grid(grid)
{
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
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
