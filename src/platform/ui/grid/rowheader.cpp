#include "rowheader.h"

namespace korax::ui {

RowHeader::RowHeader(int width, QWidget *parent)
    : GlyphHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumWidth(width);
    setMaximumWidth(width);
    setSectionsClickable(false);
}

QSize RowHeader::sizeHint() const
{
    return QSize(minimumWidth(), defaultSectionSize());
}

} // namespace korax::ui
