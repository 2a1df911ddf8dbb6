#pragma once

#include "../font/fontface.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace korax::report::pdf {

// One face as a PDF document uses it: a two-byte code (CID) per character drawn, given
// on first use, so that each code maps to exactly one character for copying and search
// even where the face draws several characters with its notdef glyph.
class PdfFont
{
public:
    PdfFont(const FontFace &face, int objectId, int number);

    const FontFace &face() const { return m_face; }
    int objectId() const { return m_objectId; }
    const std::string &resourceName() const { return m_resourceName; }

    uint16_t code(char32_t character, uint16_t glyph)
    {
        if (character < m_bmpCodes.size() && m_bmpCodes[character])
            return m_bmpCodes[character];
        return newCode(character, glyph);
    }
    size_t codeCount() const { return m_characters.size(); }
    char32_t character(uint16_t code) const { return m_characters[code]; }
    uint16_t glyph(uint16_t code) const { return m_glyphs[code]; }

private:
    uint16_t newCode(char32_t character, uint16_t glyph);

    const FontFace &m_face;
    int m_objectId;
    std::string m_resourceName;
    std::vector<uint16_t> m_bmpCodes;
    std::unordered_map<char32_t, uint16_t> m_otherCodes;
    std::vector<char32_t> m_characters{0}; // by code; code 0 is not used
    std::vector<uint16_t> m_glyphs{0};
};

// The glyphs a document used, cut out of the face with HarfBuzz's subsetter.
struct FontSubset
{
    QByteArray data;                   // a TrueType file
    std::vector<uint16_t> glyphOfCode; // the subset's glyph id of each code
    std::string baseFont;              // "ABCDEF+LiberationSans"
};

// Throws ReportError when the subsetter fails.
FontSubset subsetFont(const PdfFont &font);
// The CMap that maps every code back to its character.
std::string toUnicodeCMap(const PdfFont &font);
// The /W array: each code's advance in thousandths of an em.
std::string widthArray(const PdfFont &font);

} // namespace korax::report::pdf
