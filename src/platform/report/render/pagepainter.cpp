#include "pagepainter.h"

#include "../layout/layoutengine.h"
#include "../layout/page.h"
#include "../model/units.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <optional>
#include <stdexcept>

namespace korax::report {

namespace {

QPen linePen(double weightPoints)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, pointsToMicrons(weightPoints)));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPageLayout pageLayoutOf(const Page &page)
{
    const QSizeF mm(std::min(page.width, page.height) / 1000.0,
                    std::max(page.width, page.height) / 1000.0);
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size,
                       page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

void paintPage(const Page &page, QPainter &painter)
{
    // Texts are drawn in microns with the layout's own fonts under the device's scale:
    // every device and zoom then places and cuts them exactly as the layout measured
    // them. Rules are drawn in device space so that thin ones keep a visible width.
    const QTransform toDevice = painter.worldTransform();
    const double scaleY = std::abs(toDevice.m22());
    painter.save();
    painter.setBrush(Qt::NoBrush);
    std::optional<ReportFont> currentFont;
    for (const Primitive &item : page.items) {
        if (const auto *text = std::get_if<TextItem>(&item)) {
            if (text->text.isEmpty())
                continue;
            if (currentFont != text->font) {
                painter.setFont(layoutFont(text->font));
                currentFont = text->font;
            }
            painter.setWorldTransform(toDevice);
            painter.setPen(Qt::black);
            // A text wider than its box is cut at the box.
            painter.drawText(QRectF(text->rect),
                             int(text->alignment | Qt::AlignTop) | Qt::TextSingleLine, text->text);
            continue;
        }
        painter.resetTransform();
        if (const auto *line = std::get_if<LineItem>(&item)) {
            QPen pen = linePen(line->weight);
            pen.setWidthF(pen.widthF() * scaleY);
            painter.setPen(pen);
            painter.drawLine(toDevice.map(QPointF(line->from)), toDevice.map(QPointF(line->to)));
        } else if (const auto *rect = std::get_if<RectItem>(&item)) {
            QPen pen = linePen(rect->weight);
            pen.setWidthF(pen.widthF() * scaleY);
            painter.setPen(pen);
            painter.drawRect(toDevice.mapRect(QRectF(rect->rect)));
        }
    }
    painter.restore();
}

void paintPage(const Page &page, QPainter &painter, const QRectF &target)
{
    if (page.width <= 0 || page.height <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width, target.height() / page.height);
    paintPage(page, painter);
    painter.restore();
}

void printPages(LayoutEngine &engine, QPagedPaintDevice &device, int fromPage, int toPage,
                int copies)
{
    fromPage = std::max(1, fromPage);
    const Page *first = engine.page(fromPage);
    if (!first || (toPage > 0 && toPage < fromPage))
        throw std::runtime_error("the report has no page " + std::to_string(fromPage));
    device.setPageLayout(pageLayoutOf(*first));

    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("cannot start printing the report");
    const double sx = device.logicalDpiX() / double(micronsPerInch);
    const double sy = device.logicalDpiY() / double(micronsPerInch);
    bool firstSheet = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int number = fromPage; toPage <= 0 || number <= toPage; ++number) {
            const Page *page = engine.page(number);
            if (!page)
                break;
            if (!firstSheet) {
                device.setPageLayout(pageLayoutOf(*page));
                device.newPage();
            }
            firstSheet = false;
            painter.save();
            painter.scale(sx, sy);
            paintPage(*page, painter);
            painter.restore();
        }
    }
    if (!painter.end())
        throw std::runtime_error("cannot finish printing the report");
}

} // namespace korax::report
