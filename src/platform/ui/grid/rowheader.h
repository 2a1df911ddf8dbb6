#pragma once

#include "glyphheaderview.h"

namespace korax::ui {

// The row indicator column left of a data grid's rows: one fixed width, rows of
// one height. Its size hint is that width: QHeaderView would measure the texts of
// up to 200 rows each time the grid lays out, which every search does.
class RowHeader : public GlyphHeaderView
{
    Q_OBJECT

public:
    RowHeader(int width, QWidget *parent);

    QSize sizeHint() const override;
};

} // namespace korax::ui
