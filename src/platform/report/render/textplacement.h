#pragma once

#include "../font/fontface.h"

#include <QRectF>

namespace korax::report {

struct TextItem;

// Where a text item's glyphs go on the page, in microns: the one rule the PDF writer and
// the painters share, so both put each glyph where the layout measured it.
struct TextPlacement
{
    const FontFace *face = nullptr;
    int emMicrons = 0;
    double micronsPerUnit = 0;
    double x = 0;        // pen position of the first glyph
    double baseline = 0;
    double width = 0;    // the line's advance
    // A text wider than its box is cut at the box; a text that fits is never cut.
    bool clipped = false;
    QRectF clip;
};

// Lays out the item's text into line and says where it goes.
TextPlacement placeText(const TextItem &item, GlyphLine &line);

} // namespace korax::report
