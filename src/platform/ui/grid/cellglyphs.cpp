/*
 * Lays out and draws a single line of simple text directly as glyphs, with glyph indexes, advances
 * and kerning cached for one font at a time. layOut() first rejects text or fonts it cannot
 * handle, then fills the glyph and position lists that width() and draw() read, so those two are
 * meaningful only after it returned true. drawAligned() combines the steps and leaves the painter
 * untouched when it returns false.
 */
#include "cellglyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace korax::ui {

namespace {

// Characters drawn glyph by glyph: printable Latin (accented Portuguese included,
// as precomposed letters), the spacing punctuation of numbers and dates, and the
// geometric shapes of markers. Combining marks start at U+0300 and need the
// shaper to be placed.
constexpr char16_t kPlainEnd = 0x0300;

bool isSymbol(char16_t u)
{
    return u >= 0x25A0 && u < 0x2600;
}

bool isPlain(QChar c)
{
    // Control characters, including tab and line breaks, fall outside the ranges, as do
    // surrogates, so each accepted QChar is one whole character.
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < kPlainEnd) || isSymbol(u);
}

} // namespace

void CellGlyphs::useFont(const QFont &font)
{
    // Glyph indexes mean something only within their own font, so a different font empties all the
    // caches; switching fonts from cell to cell would rebuild them each time.
    if (m_haveFont && font == m_font)
        return;
    m_raw = QRawFont::fromFont(font);
    m_font = font;
    m_haveFont = true;
    m_glyphOf.assign(kPlainEnd, Glyph());
    m_symbols.clear();
    m_kerning.clear();
}

const CellGlyphs::Glyph &CellGlyphs::glyphOf(char16_t c)
{
    // The reference may point into the hash, where a later insertion can move the entry, so
    // callers read the field they need at once.
    Glyph &glyph = c < kPlainEnd ? m_glyphOf[c] : m_symbols[c];
    if (!glyph.known) {
        const QChar character(c);
        int count = 1;
        if (!m_raw.glyphIndexesForChars(&character, 1, &glyph.index, &count) || count != 1)
            glyph.index = 0;
        QPointF advance;
        if (glyph.index != 0 && m_raw.advancesForGlyphIndexes(&glyph.index, &advance, 1))
            glyph.advance = advance.x();
        // Also set when no glyph was found; index 0 then stands for a missing character and the
        // font is not asked again.
        glyph.known = true;
    }
    return glyph;
}

qreal CellGlyphs::kerning(quint32 left, quint32 right)
{
    // The left glyph takes the high 32 bits, so the pairs (5, 7) and (7, 5) get separate entries.
    const quint64 key = (quint64(left) << 32) | right;
    const auto known = m_kerning.constFind(key);
    if (known != m_kerning.cend())
        return *known;
    // What the kerned advances of the pair add to the left glyph's own.
    const quint32 pair[2] = {left, right};
    QPointF plain[2];
    QPointF kerned[2];
    qreal value = 0;
    if (m_raw.advancesForGlyphIndexes(pair, plain, 2)
        && m_raw.advancesForGlyphIndexes(pair, kerned, 2, QRawFont::KernedAdvances))
        value = kerned[0].x() - plain[0].x();
    m_kerning.insert(key, value);
    return value;
}

bool CellGlyphs::layOut(const QFont &font, const QString &text)
{
    for (const QChar c : text)
        if (!isPlain(c))
            return false;
    // Decorations and spacing the glyphs alone would not show.
    if (font.underline() || font.strikeOut() || font.overline() || font.letterSpacing() != 0
        || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return false;
    useFont(font);
    if (!m_raw.isValid())
        return false;
    const qsizetype length = text.size();
    m_glyphs.resize(length);
    m_positions.resize(length);
    for (qsizetype i = 0; i < length; ++i) {
        const quint32 index = glyphOf(text[i].unicode()).index;
        if (index == 0)
            return false; // a character of another face: font fallback is the engine's
        m_glyphs[i] = index;
    }
    // With advances 6 and 7 and a kerning of -1, the glyphs start at 0 and 5 and the width is 12.
    qreal x = 0;
    for (qsizetype i = 0; i < length; ++i) {
        m_positions[i] = QPointF(x, 0);
        x += glyphOf(text[i].unicode()).advance;
        if (i + 1 < length)
            x += kerning(m_glyphs[i], m_glyphs[i + 1]);
    }
    m_width = x;
    return true;
}

bool CellGlyphs::drawAligned(QPainter &painter, const QFont &font, const QRect &rect,
                             Qt::Alignment alignment, Qt::LayoutDirection direction, const QString &text)
{
    // The width test must come last, since layOut() sets m_width.
    if (QFontMetrics(font).height() > rect.height() || !layOut(font, text) || m_width > rect.width())
        return false;
    const QFontMetricsF line(font);
    const Qt::Alignment visual = QStyle::visualAlignment(direction, alignment);
    qreal x = rect.left();
    // For a rect at 10 that is 100 wide and text 30 wide, right alignment starts at 80 and
    // centring at 45.
    if (visual & Qt::AlignRight)
        x = rect.left() + rect.width() - m_width;
    else if (visual & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - m_width) / 2;
    const qreal height = line.ascent() + line.descent();
    qreal top = rect.top() + (rect.height() - height) / 2;
    if (visual & Qt::AlignTop)
        top = rect.top();
    else if (visual & Qt::AlignBottom)
        top = rect.top() + rect.height() - height;
    draw(painter, QPointF(x, top + line.ascent()));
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
