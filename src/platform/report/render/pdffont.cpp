#include "pdffont.h"

#include "../model/reporterror.h"

#include "pdfsyntax.h"

#include <hb-subset.h>
#include <hb.h>

#include <stdexcept>

namespace korax::report::pdf {

PdfFont::PdfFont(const FontFace &face, int objectId, int number)
    : m_face(face)
    , m_objectId(objectId)
    , m_resourceName("F" + std::to_string(number))
    , m_bmpCodes(0x10000, 0)
{
}

uint16_t PdfFont::newCode(char32_t character, uint16_t glyph)
{
    if (character >= m_bmpCodes.size()) {
        const auto it = m_otherCodes.find(character);
        if (it != m_otherCodes.end())
            return it->second;
    }
    if (m_characters.size() > 0xFFFF)
        return 0; // every two-byte code is taken: the rest draw as notdef
    const auto code = uint16_t(m_characters.size());
    m_characters.push_back(character);
    m_glyphs.push_back(glyph);
    if (character < m_bmpCodes.size())
        m_bmpCodes[character] = code;
    else
        m_otherCodes.emplace(character, code);
    return code;
}

FontSubset subsetFont(const PdfFont &font)
{
    hb_face_t *face = font.face().hbFace();
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        throw ReportError("cannot subset the font " + font.face().fileName().toStdString());
    hb_set_t *glyphs = hb_subset_input_glyph_set(input);
    hb_set_add(glyphs, 0);
    for (size_t code = 1; code < font.codeCount(); ++code)
        hb_set_add(glyphs, font.glyph(uint16_t(code)));
    // Text is placed by the writer: shaping and hinting tables are dead weight in a PDF.
    hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                               HB_TAG('k', 'e', 'r', 'n'), HB_TAG('h', 'd', 'm', 'x'), HB_TAG('V', 'D', 'M', 'X'),
                               HB_TAG('L', 'T', 'S', 'H'), HB_TAG('g', 'a', 's', 'p'), HB_TAG('D', 'S', 'I', 'G'),
                               HB_TAG('J', 'S', 'T', 'F'), HB_TAG('P', 'C', 'L', 'T'), HB_TAG('B', 'A', 'S', 'E'),
                               HB_TAG('m', 'e', 't', 'a'), HB_TAG('F', 'F', 'T', 'M')})
        hb_set_add(drop, tag);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    hb_subset_plan_t *plan = hb_subset_plan_create_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_t *subset = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
    if (!subset) {
        hb_subset_plan_destroy(plan);
        throw ReportError("cannot subset the font " + font.face().fileName().toStdString());
    }
    FontSubset result;
    const hb_map_t *newGlyphs = hb_subset_plan_old_to_new_glyph_mapping(plan);
    result.glyphOfCode.resize(font.codeCount(), 0);
    uint32_t hash = 2166136261u;
    for (size_t code = 1; code < font.codeCount(); ++code) {
        const hb_codepoint_t g = hb_map_get(newGlyphs, font.glyph(uint16_t(code)));
        result.glyphOfCode[code] = g == HB_MAP_VALUE_INVALID ? 0 : uint16_t(g);
        hash = (hash ^ font.glyph(uint16_t(code))) * 16777619u;
    }
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *bytes = hb_blob_get_data(blob, &length);
    result.data = QByteArray(bytes, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    hb_subset_plan_destroy(plan);
    if (result.data.isEmpty())
        throw ReportError("cannot subset the font " + font.face().fileName().toStdString());

    // The six-letter tag that marks a subset, the same for the same glyphs.
    for (int i = 0; i < 6; ++i) {
        result.baseFont += char('A' + hash % 26);
        hash /= 26;
    }
    result.baseFont += '+';
    result.baseFont += font.face().postScriptName().toStdString();
    return result;
}

std::string toUnicodeCMap(const PdfFont &font)
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const size_t count = font.codeCount();
    for (size_t first = 1; first < count; first += 100) {
        const size_t last = std::min(count, first + 100);
        appendInteger(out, int64_t(last - first));
        out += " beginbfchar\n";
        for (size_t code = first; code < last; ++code) {
            out += '<';
            appendHex4(out, uint32_t(code));
            out += "> <";
            const char32_t c = font.character(uint16_t(code));
            if (c > 0xFFFF) {
                appendHex4(out, QChar::highSurrogate(c));
                appendHex4(out, QChar::lowSurrogate(c));
            } else {
                appendHex4(out, c);
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

std::string widthArray(const PdfFont &font)
{
    std::string out = "[1 [";
    const double scale = 1000.0 / font.face().unitsPerEm();
    for (size_t code = 1; code < font.codeCount(); ++code) {
        if (code > 1)
            out += ' ';
        appendNumber(out, font.face().advance(font.glyph(uint16_t(code))) * scale);
    }
    out += "]]";
    return out;
}

} // namespace korax::report::pdf
