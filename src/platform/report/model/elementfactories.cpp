#include "elementfactories.h"

namespace korax::report::elements {

Label label(const QString &name, const QString &text, Place at, const ReportFont &font,
            Qt::Alignment alignment)
{
    Label e;
    e.text = text;
    return placed(std::move(e), name, at, font, alignment);
}

DBText field(const QString &name, const QString &fieldName, Place at, const ReportFont &font,
             const QString &format, Qt::Alignment alignment, bool autoSize)
{
    DBText e;
    e.field = fieldName;
    e.displayFormat = format;
    e.autoSize = autoSize;
    return placed(std::move(e), name, at, font, alignment);
}

DBCalc sum(const QString &name, const QString &fieldName, Place at, const ReportFont &font,
           const QString &format, Qt::Alignment alignment, bool autoSize)
{
    DBCalc e;
    e.field = fieldName;
    e.kind = CalcKind::Sum;
    e.displayFormat = format;
    e.autoSize = autoSize;
    return placed(std::move(e), name, at, font, alignment);
}

SystemVariable systemVariable(const QString &name, SystemVariableKind kind, Place at,
                              const ReportFont &font, Qt::Alignment alignment)
{
    SystemVariable e;
    e.kind = kind;
    return placed(std::move(e), name, at, font, alignment);
}

Line rule(const QString &name, Place at, LinePosition position)
{
    Line e;
    e.position = position;
    return placed(std::move(e), name, at);
}

Shape box(const QString &name, Place at)
{
    return placed(Shape{}, name, at);
}

} // namespace korax::report::elements
