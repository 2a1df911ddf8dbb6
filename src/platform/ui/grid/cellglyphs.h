#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRawFont>
#include <QString>

#include <vector>

class QPainter;

namespace korax::ui {

// One line of a cell's text as glyphs of the cell's font, placed from the font's
// advances without running the text engine. Grid text is plain (numbers, dates,
// codes, names) and a screen of it is laid out on every search and scroll; the
// text engine's shaping is most of that cost. Text that needs shaping (marks,
// joining scripts, control characters, characters the font lacks) is refused and
// left to QPainter::drawText.
class CellGlyphs
{
public:
    // Lays text out in font; false when the text needs the text engine.
    bool layOut(const QFont &font, const QString &text);

    // The advance of the laid-out text, in pixels.
    qreal width() const { return m_width; }

    // Draws the laid-out glyphs with their baseline starting at origin.
    void draw(QPainter &painter, const QPointF &origin) const;

    // Draws text on one line in rect where QPainter::drawText(rect, alignment)
    // puts it, in the painter's pen; false, with nothing drawn, when the text
    // needs the text engine or does not fit whole in rect.
    bool drawAligned(QPainter &painter, const QFont &font, const QRect &rect, Qt::Alignment alignment,
                     Qt::LayoutDirection direction, const QString &text);

private:
    // The font's glyph and advance of each plain character and the kerning of
    // each pair, looked up once: the same few dozen characters fill every cell.
    struct Glyph
    {
        quint32 index = 0;
        qreal advance = 0;
        bool known = false;
    };
    const Glyph &glyphOf(char16_t c);
    qreal kerning(quint32 left, quint32 right);
    void useFont(const QFont &font);

    QFont m_font;
    bool m_haveFont = false;
    QRawFont m_raw;
    std::vector<Glyph> m_glyphOf;     // by character, below U+0300
    QHash<char16_t, Glyph> m_symbols; // geometric shapes (row markers)
    QHash<quint64, qreal> m_kerning;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
    qreal m_width = 0;
};

} // namespace korax::ui
