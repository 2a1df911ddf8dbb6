#pragma once

#include "../model/reportfont.h"
#include "../model/units.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <variant>
#include <vector>

namespace korax::report {

// Texts whose value is only known once the page is placed or the report is complete.
enum class PageField { None, PageNumber, PageCount, PageNumberOfCount };

// Positions are microns from the paper's top left corner.
struct TextItem
{
    QRect rect;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString text;
    QString elementName;
    PageField pageField = PageField::None;
    // The width follows the text (see TextMeasurer::fitToText).
    bool autoSize = false;
};

struct LineItem
{
    QPoint from;
    QPoint to;
    double weight = 0.75; // points
    QString elementName;
};

struct RectItem
{
    QRect rect;
    double weight = 0.75; // points
    QString elementName;
};

using Primitive = std::variant<TextItem, LineItem, RectItem>;

// One generated page: what to draw, nothing about how.
struct Page
{
    int number = 0;
    Micron width = 0;
    Micron height = 0;
    std::vector<Primitive> items;

    // Texts in drawing order, optionally only those of one element.
    std::vector<const TextItem *> texts(const QString &elementName = {}) const;
};

// Moves a primitive down by dy microns.
void shiftPrimitive(Primitive &item, Micron dy);
// The top edge of a primitive.
Micron primitiveTop(const Primitive &item);

} // namespace korax::report
