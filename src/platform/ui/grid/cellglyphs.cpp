#include "cellglyphs.h"

#include <QPainter>

namespace korax::ui {

namespace {

// Characters drawn glyph by glyph: printable Latin (accented Portuguese included,
// as precomposed letters) and the spacing punctuation of numbers and dates.
// Combining marks start at U+0300 and need the shaper to be placed.
bool isPlain(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x0300);
}

} // namespace

bool CellGlyphs::layOut(const QFont &font, const QString &text)
{
    for (const QChar c : text)
        if (!isPlain(c))
            return false;
    // Decorations and spacing the glyphs alone would not show.
    if (font.underline() || font.strikeOut() || font.overline() || font.letterSpacing() != 0
        || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return false;
    if (!m_haveFont || !(font == m_font)) {
        m_raw = QRawFont::fromFont(font);
        m_font = font;
        m_haveFont = true;
    }
    if (!m_raw.isValid())
        return false;
    m_glyphs = m_raw.glyphIndexesForString(text);
    if (m_glyphs.size() != text.size() || m_glyphs.contains(0u))
        return false; // a character of another face: font fallback is the engine's
    m_advances = m_raw.advancesForGlyphIndexes(m_glyphs, QRawFont::KernedAdvances);
    m_positions.resize(m_glyphs.size());
    qreal x = 0;
    for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
        m_positions[i] = QPointF(x, 0);
        x += m_advances[i].x();
    }
    m_width = x;
    return true;
}

void CellGlyphs::draw(QPainter &painter, const QPointF &origin) const
{
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    painter.drawGlyphRun(origin, run);
}

} // namespace korax::ui
