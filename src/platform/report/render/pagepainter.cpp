#include "pagepainter.h"

#include "../model/reporterror.h"

#include "../layout/layoutengine.h"
#include "../layout/page.h"
#include "../model/units.h"
#include "missingglyphs.h"
#include "textplacement.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QGlyphRun>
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

void paintPage(const Page &page, QPainter &painter, MissingGlyphs *missing)
{
    // Texts are glyph runs from the same font files and the same placement as the PDF
    // writer: every device and zoom places and cuts them as the layout measured them.
    // Under a plain scale (the screen, the printer) they are drawn at the device's own
    // pixel size, where Qt caches rendered glyphs; otherwise in microns under the
    // transform. Rules are drawn in device space so that thin ones keep a visible width.
    const QTransform toDevice = painter.worldTransform();
    const double scaleY = std::abs(toDevice.m22());
    const bool plainScale = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0
                            && std::abs(toDevice.m11() - toDevice.m22()) < 1e-9 * toDevice.m11();
    const double scale = plainScale ? toDevice.m11() : 1.0;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    GlyphLine line;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QRawFont raw;
    const FontFace *rawFace = nullptr;
    int rawEm = 0;
    for (const Primitive &item : page.items) {
        if (const auto *text = std::get_if<TextItem>(&item)) {
            if (text->text.isEmpty())
                continue;
            const TextPlacement place = placeText(*text, line);
            if (missing)
                missing->note(line, *place.face);
            if (place.face != rawFace || place.emMicrons != rawEm) {
                raw = place.face->rawFont(place.emMicrons * scale);
                rawFace = place.face;
                rawEm = place.emMicrons;
            }
            const double unit = place.micronsPerUnit * scale;
            glyphs.resize(qsizetype(line.glyphs.size()));
            positions.resize(qsizetype(line.glyphs.size()));
            for (size_t i = 0; i < line.glyphs.size(); ++i) {
                glyphs[qsizetype(i)] = line.glyphs[i].glyph;
                positions[qsizetype(i)] = QPointF(line.glyphs[i].x * unit, 0);
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            const QTransform space = plainScale ? QTransform() : toDevice;
            const auto map = [&](const QPointF &p) { return plainScale ? toDevice.map(p) : p; };
            painter.setWorldTransform(space);
            painter.setPen(Qt::black);
            if (place.clipped) {
                painter.save();
                painter.setClipRect(plainScale ? toDevice.mapRect(place.clip) : place.clip, Qt::IntersectClip);
            }
            painter.drawGlyphRun(map(QPointF(place.x, place.baseline)), run);
            if (text->font.underline) {
                const double y = place.baseline + place.face->underlinePosition() * place.micronsPerUnit;
                QPen pen(Qt::black);
                pen.setWidthF(std::max(1.0, place.face->underlineThickness() * place.micronsPerUnit) * scale);
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawLine(map(QPointF(place.x, y)), map(QPointF(place.x + place.width, y)));
            }
            if (place.clipped)
                painter.restore();
            continue;
        }
        painter.resetTransform();
        if (const auto *rule = std::get_if<LineItem>(&item)) {
            QPen pen = linePen(rule->weight);
            pen.setWidthF(pen.widthF() * scaleY);
            painter.setPen(pen);
            painter.drawLine(toDevice.map(QPointF(rule->from)), toDevice.map(QPointF(rule->to)));
        } else if (const auto *rect = std::get_if<RectItem>(&item)) {
            QPen pen = linePen(rect->weight);
            pen.setWidthF(pen.widthF() * scaleY);
            painter.setPen(pen);
            painter.drawRect(toDevice.mapRect(QRectF(rect->rect)));
        }
    }
    painter.restore();
}

void paintPage(const Page &page, QPainter &painter, const QRectF &target, MissingGlyphs *missing)
{
    if (page.width <= 0 || page.height <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width, target.height() / page.height);
    paintPage(page, painter, missing);
    painter.restore();
}

void printPages(LayoutEngine &engine, QPagedPaintDevice &device, int fromPage, int toPage,
                int copies)
{
    fromPage = std::max(1, fromPage);
    const Page *first = engine.page(fromPage);
    if (!first || (toPage > 0 && toPage < fromPage))
        throw ReportError("the report has no page " + std::to_string(fromPage));
    device.setPageLayout(pageLayoutOf(*first));

    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError("cannot start printing the report");
    const double sx = device.logicalDpiX() / double(micronsPerInch);
    const double sy = device.logicalDpiY() / double(micronsPerInch);
    bool firstSheet = true;
    MissingGlyphs missing;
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
            paintPage(*page, painter, &missing);
            painter.restore();
            engine.releasePage(number);
        }
    }
    if (!painter.end())
        throw ReportError("cannot finish printing the report");
    missing.warnOnce(QStringLiteral("printing"));
}

} // namespace korax::report
