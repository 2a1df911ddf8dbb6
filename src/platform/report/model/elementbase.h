#pragma once

#include "reportfont.h"
#include "units.h"

#include <QString>
#include <Qt>

namespace korax::report {

// Place and name shared by every element; positions are microns from the band's top
// left corner.
struct ElementBase
{
    QString name;
    Micron left = 0;
    Micron top = 0;
    Micron width = 0;
    Micron height = 0;
    bool visible = true;
};

// Elements that print one text.
struct TextElementBase : ElementBase
{
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The width follows the text; a right-aligned text keeps its right edge.
    bool autoSize = false;
};

} // namespace korax::report
