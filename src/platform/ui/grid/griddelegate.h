#pragma once

#include "cellglyphs.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace korax::ui {

class DataGrid;

// Colours of one row's cells: the hook gets the grid's defaults and may change them.
struct RowColors
{
    QColor text;
    QColor background;
};
using RowColorHook = std::function<void(const DataGrid &grid, int row, bool selected,
                                        RowColors &colors)>;

// Draws a grid cell, first asking the grid's row-colour hook (when it has one)
// for the cell's text and background, selected rows included.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(DataGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // A plain cell is as wide as its text as paint() draws it, plus the margins.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The margin either side of a cell's text, as the style's item drawing keeps.
    static int textMargin(const QStyleOptionViewItem &option);
    void drawText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                  const QString &text) const;

    void paintThroughStyle(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const;

    DataGrid *m_grid;
    mutable CellGlyphs m_glyphs; // reused: its font and buffers stay between cells
};

} // namespace korax::ui
