#pragma once

#include "graphicelements.h"
#include "textelements.h"

#include <QString>

#include <utility>

namespace korax::report::elements {

// Where a designed element sits in its band, in microns. A text left at height 0 takes the
// height of its font.
struct Place
{
    Micron left = 0;
    Micron top = 0;
    Micron width = 0;
    Micron height = 0;
};

// Names and places any element; a text element also gets its font and alignment.
template<typename T>
T placed(T element, const QString &name, Place at)
{
    element.name = name;
    element.left = at.left;
    element.top = at.top;
    element.width = at.width;
    element.height = at.height;
    return element;
}

template<typename T>
T placed(T element, const QString &name, Place at, const ReportFont &font,
         Qt::Alignment alignment = Qt::AlignLeft)
{
    element = placed(std::move(element), name, at);
    element.font = font;
    element.alignment = alignment;
    return element;
}

Label label(const QString &name, const QString &text, Place at, const ReportFont &font,
            Qt::Alignment alignment = Qt::AlignLeft);

// A field of the band's pipeline, written through the display format when one is given.
DBText field(const QString &name, const QString &fieldName, Place at, const ReportFont &font,
             const QString &format = {}, Qt::Alignment alignment = Qt::AlignLeft, bool autoSize = false);

// The sum of a field over the records the band closes.
DBCalc sum(const QString &name, const QString &fieldName, Place at, const ReportFont &font,
           const QString &format, Qt::Alignment alignment = Qt::AlignRight, bool autoSize = false);

SystemVariable systemVariable(const QString &name, SystemVariableKind kind, Place at,
                              const ReportFont &font, Qt::Alignment alignment = Qt::AlignLeft);

// A rule along one side of the place (its top edge unless told otherwise).
Line rule(const QString &name, Place at, LinePosition position = LinePosition::Top);

Shape box(const QString &name, Place at);

} // namespace korax::report::elements
