#include "missingglyphs.h"

#include <QDebug>

namespace korax::report {

bool MissingGlyphs::note(const GlyphLine &line, const FontFace &face)
{
    if (m_character)
        return false;
    for (const PlacedGlyph &g : line.glyphs) {
        if (g.glyph == 0) {
            m_character = g.character;
            m_font = QString::fromLatin1(face.postScriptName());
            return true;
        }
    }
    return false;
}

QString MissingGlyphs::warning(const QString &where) const
{
    const QString code = QString::number(uint(m_character), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("%1: the font %2 has no glyph for U+%3; such characters print as the font's empty box")
        .arg(where, m_font, code);
}

void MissingGlyphs::warnOnce(const QString &where)
{
    if (!m_character || m_warned)
        return;
    m_warned = true;
    qWarning().noquote() << warning(where);
}

} // namespace korax::report
