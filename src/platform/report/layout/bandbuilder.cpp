#include "bandbuilder.h"

#include "../model/reporterror.h"

#include "subreportbuilder.h"
#include "valueformatter.h"

#include "../model/datasource.h"
#include "../model/report.h"

#include <algorithm>
#include <stdexcept>

namespace korax::report {

BandBuilder::BandBuilder(TextMeasurer &measurer, QString printDate)
    : m_measurer(measurer)
    , m_printDate(std::move(printDate))
{
}

Block BandBuilder::build(Band &band, const DataSource *source, const CalcTotals &totals,
                         Micron originX)
{
    if (band.beforePrint)
        band.beforePrint();
    Block block;
    if (!band.visible)
        return block;

    Micron contentBottom = 0;
    Micron designBottom = 0;
    bool anyVisible = false;
    block.items.reserve(band.elements.size());
    for (const Element &element : band.elements) {
        const ElementBase &base = elementBase(element);
        designBottom = std::max(designBottom, base.top + base.height);
        if (!base.visible)
            continue;
        anyVisible = true;
        contentBottom = std::max(contentBottom, buildElement(element, source, totals, originX, block));
    }
    // A stretching band follows its content and keeps the space designed below it; a
    // band with nothing visible shrinks away. A fixed band keeps its own height.
    if (band.stretch)
        block.height = anyVisible ? contentBottom + std::max(0, band.height - designBottom) : 0;
    else
        block.height = band.height;
    std::sort(block.breaks.begin(), block.breaks.end());
    return block;
}

static QString fieldText(const DataSource *source, const QString &field, const QString &format)
{
    if (!source || field.isEmpty() || !source->isActive() || source->eof())
        return {};
    QVariant value;
    FieldKind kind = FieldKind::Text;
    if (!source->read(field, value, kind))
        throw ReportError("report field not found: " + field.toStdString());
    return valueformatter::formatValue(value, kind, format);
}

Micron BandBuilder::buildText(const TextElementBase &e, QString text, Micron originX, Block &into,
                              PageField pageField)
{
    const Micron lineHeight = m_measurer.lineHeight(e.font);
    QRect rect(originX + e.left, e.top, e.width, e.height > 0 ? e.height : lineHeight);
    // A page field's text is known once the page is complete; it is fitted then.
    if (e.autoSize && pageField == PageField::None)
        m_measurer.fitToText(rect, e.alignment, e.font, text);
    into.items.push_back(TextItem{rect, e.font, e.alignment, std::move(text), e.name, pageField, e.autoSize});
    return e.top + rect.height();
}

Micron BandBuilder::buildMemo(const Memo &memo, const DataSource *source, Micron originX, Block &into)
{
    const QString text = memo.field.isEmpty() ? memo.text : fieldText(source, memo.field, {});
    const Micron lineHeight = m_measurer.lineHeight(memo.font);
    const QStringList lines = m_measurer.lines(memo.font, text, memo.width, memo.wordWrap);
    Micron y = memo.top;
    for (const QString &line : lines) {
        if (!memo.stretch && y + lineHeight > memo.top + memo.height)
            break;
        if (y > memo.top)
            into.breaks.push_back(y);
        if (!line.isEmpty()) {
            into.items.push_back(TextItem{QRect(originX + memo.left, y, memo.width, lineHeight),
                                          memo.font, memo.alignment, line, memo.name});
        }
        y += lineHeight;
    }
    return memo.stretch ? std::max(y, memo.top + memo.height) : memo.top + memo.height;
}

static PageField pageFieldOf(SystemVariableKind kind)
{
    switch (kind) {
    case SystemVariableKind::PageNumber: return PageField::PageNumber;
    case SystemVariableKind::PageCount: return PageField::PageCount;
    case SystemVariableKind::PageNumberOfCount: return PageField::PageNumberOfCount;
    case SystemVariableKind::PrintDate: break;
    }
    return PageField::None;
}

Micron BandBuilder::buildElement(const Element &element, const DataSource *source,
                                 const CalcTotals &totals, Micron originX, Block &into)
{
    if (const auto *label = std::get_if<Label>(&element))
        return buildText(*label, label->text, originX, into);
    if (const auto *text = std::get_if<DBText>(&element))
        return buildText(*text, fieldText(source, text->field, text->displayFormat), originX, into);
    if (const auto *memo = std::get_if<Memo>(&element))
        return buildMemo(*memo, source, originX, into);
    if (const auto *calc = std::get_if<DBCalc>(&element)) {
        const double value = calc->kind == CalcKind::Sum ? totals.sum(calc->field)
                                                         : double(totals.count(calc->field));
        return buildText(*calc, valueformatter::formatNumber(value, calc->displayFormat), originX, into);
    }
    if (const auto *variable = std::get_if<SystemVariable>(&element)) {
        const PageField field = pageFieldOf(variable->kind);
        return buildText(*variable, field == PageField::None ? m_printDate : QString(), originX, into, field);
    }
    const ElementBase &e = elementBase(element);
    const QRect rect(originX + e.left, e.top, e.width, e.height);
    if (const auto *line = std::get_if<Line>(&element)) {
        QPoint from, to;
        switch (line->position) {
        case LinePosition::Top: from = rect.topLeft(); to = QPoint(rect.left() + rect.width(), rect.top()); break;
        case LinePosition::Bottom: from = QPoint(rect.left(), rect.top() + rect.height());
                                   to = QPoint(rect.left() + rect.width(), rect.top() + rect.height()); break;
        case LinePosition::Left: from = rect.topLeft(); to = QPoint(rect.left(), rect.top() + rect.height()); break;
        case LinePosition::Right: from = QPoint(rect.left() + rect.width(), rect.top());
                                  to = QPoint(rect.left() + rect.width(), rect.top() + rect.height()); break;
        }
        into.items.push_back(LineItem{from, to, line->weight, line->name});
    } else if (const auto *shape = std::get_if<Shape>(&element)) {
        into.items.push_back(RectItem{rect, shape->weight, shape->name});
    } else if (const auto *sub = std::get_if<SubReport>(&element)) {
        if (sub->report) {
            Block child = SubReportBuilder(*this).build(*sub->report, originX + sub->left);
            const Micron bottom = sub->top + child.height;
            into.append(std::move(child), sub->top);
            into.breaks.push_back(sub->top);
            return bottom;
        }
    }
    return e.top + e.height;
}

} // namespace korax::report
