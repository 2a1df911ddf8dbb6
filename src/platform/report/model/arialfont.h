#pragma once

#include "reportfont.h"

namespace korax::report {

// The designed reports' font: Arial at a point size, plain unless asked otherwise.
inline ReportFont arialFont(double points, bool bold = false, bool italic = false)
{
    ReportFont font;
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

} // namespace korax::report
