#include "reportfont.h"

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

} // namespace korax::report
