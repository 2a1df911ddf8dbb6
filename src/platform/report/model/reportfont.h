#pragma once

#include <QString>

namespace korax::report {

// A font as a layout names it. Sizes are points; the family is the designer's name.
struct ReportFont
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

// The installed family that draws a designed family: "Arial" is drawn with the
// metric-compatible "Liberation Sans" so text widths match the design.
QString installedFamily(const QString &designFamily);

} // namespace korax::report
