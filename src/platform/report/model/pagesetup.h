#pragma once

#include "units.h"

#include <QString>

namespace korax::report {

enum class Orientation { Portrait, Landscape };

// Paper and margins in microns. Width and height are as the sheet is laid out
// (a landscape A4 is 296863 wide).
struct PageSetup
{
    QString paperName = QStringLiteral("A4");
    Orientation orientation = Orientation::Portrait;
    Micron paperWidth = 210079;
    Micron paperHeight = 296863;
    Micron marginLeft = 6350;
    Micron marginRight = 6350;
    Micron marginTop = 6350;
    Micron marginBottom = 6350;

    Micron printableWidth() const { return paperWidth - marginLeft - marginRight; }
    Micron printableHeight() const { return paperHeight - marginTop - marginBottom; }
};

} // namespace korax::report
