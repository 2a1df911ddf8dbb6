#pragma once

#include "../font/fontface.h"

#include <QString>

namespace korax::report {

// The first character of a report that its font has no glyph for. Such characters
// print as the font's notdef glyph (an empty box); the report says so once, however
// many there are and on whichever device it goes out.
class MissingGlyphs
{
public:
    // Notes the line's first missing character if none was noted yet; true when this
    // line gave the report its first one.
    bool note(const GlyphLine &line, const FontFace &face);

    bool any() const { return m_character != 0; }
    char32_t character() const { return m_character; }
    QString fontName() const { return m_font; }

    // The warning for the log, naming where the report went (a file, a printer, the preview).
    QString warning(const QString &where) const;
    // Tells the log once: the first call after a character was noted.
    void warnOnce(const QString &where);

private:
    char32_t m_character = 0;
    QString m_font;
    bool m_warned = false;
};

} // namespace korax::report
