#include "textplacement.h"

#include "../layout/page.h"

namespace korax::report {

TextPlacement placeText(const TextItem &item, GlyphLine &line)
{
    TextPlacement p;
    p.face = &FontFace::of(item.font);
    p.emMicrons = FontFace::emMicrons(item.font);
    p.micronsPerUnit = double(p.emMicrons) / p.face->unitsPerEm();
    p.face->line(item.text, line);
    p.width = line.advance * p.micronsPerUnit;
    const QRectF box(item.rect);
    if (item.alignment & Qt::AlignRight)
        p.x = box.right() - p.width;
    else if (item.alignment & Qt::AlignHCenter)
        p.x = box.left() + (box.width() - p.width) / 2;
    else
        p.x = box.left();
    p.baseline = box.top() + p.face->ascender() * p.micronsPerUnit;
    // Layout rounds widths up to whole microns: a text measured to fit its box fits it.
    p.clipped = p.width > box.width() + 1.0;
    if (p.clipped) {
        const double lineBottom =
            p.baseline + (p.face->descender() + p.face->lineGap()) * p.micronsPerUnit;
        p.clip = QRectF(box.left(), box.top(), box.width(), std::max(box.height(), lineBottom - box.top()));
    }
    return p;
}

} // namespace korax::report
