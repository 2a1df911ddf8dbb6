#include "reportfont.h"

#include "units.h"

#include <cmath>

namespace korax::report {

QString installedFamily(const QString &designFamily)
{
    // Windows families the layouts use, and the free faces with the same metrics.
    struct Mapping { const char *design; const char *installed; };
    static constexpr Mapping mappings[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const Mapping &m : mappings) {
        if (designFamily.compare(QLatin1String(m.design), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.installed);
    }
    return designFamily;
}

QFont layoutFont(const ReportFont &font)
{
    QFont f(installedFamily(font.family));
    f.setPixelSize(std::max(1, int(std::lround(pointsToMicrons(font.pointSize)))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Layout and every device must agree on widths: no hinting to device pixels.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return f;
}

} // namespace korax::report
