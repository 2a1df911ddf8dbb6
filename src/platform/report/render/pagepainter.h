#pragma once

#include <QRectF>

class QPainter;
class QPagedPaintDevice;

namespace korax::report {

struct Page;
class LayoutEngine;
class MissingGlyphs;

// Paints a page in microns on the painter's current coordinate system: the drawing path
// of the screen and the printer. Texts are glyph runs placed as the PDF device places
// them (placeText), from the same font files.
// Characters the fonts lack are noted in missing, when given.
void paintPage(const Page &page, QPainter &painter, MissingGlyphs *missing = nullptr);

// Paints a page scaled into a target rectangle of the painter (the viewer's zoom).
void paintPage(const Page &page, QPainter &painter, const QRectF &target, MissingGlyphs *missing = nullptr);

// Sends pages from..to (1-based, inclusive; 0 for the last) to a printer, copies times,
// each copy complete. Throws ReportError when the device
// cannot be started or the range holds no page.
void printPages(LayoutEngine &engine, QPagedPaintDevice &device, int fromPage = 1, int toPage = 0,
                int copies = 1);

} // namespace korax::report
