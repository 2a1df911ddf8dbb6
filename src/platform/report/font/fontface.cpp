#include "fontface.h"

#include "../model/reporterror.h"

#include "../model/units.h"

#include <QFile>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <stdexcept>

namespace korax::report {

namespace {

struct FaceKey
{
    QString family;
    bool bold;
    bool italic;
    friend bool operator<(const FaceKey &a, const FaceKey &b)
    {
        return std::tie(a.family, a.bold, a.italic) < std::tie(b.family, b.bold, b.italic);
    }
};

struct FontFile
{
    QString path;
    int index = 0;
};

// The file fontconfig chooses for a family and style, as every other program on the machine.
FontFile findFontFile(const QString &family, bool bold, bool italic)
{
    if (!FcInit())
        throw ReportError("fontconfig cannot be initialised");
    FcPattern *pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FontFile file;
    if (match) {
        FcChar8 *path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file.path = QString::fromUtf8(reinterpret_cast<const char *>(path));
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            file.index = index;
        FcPatternDestroy(match);
    }
    if (file.path.isEmpty())
        throw ReportError("no font file draws the report font " + family.toStdString());
    return file;
}

int metric(hb_font_t *font, hb_ot_metrics_tag_t tag, int fallback)
{
    hb_position_t value = 0;
    return hb_ot_metrics_get_position(font, tag, &value) ? int(value) : fallback;
}

} // namespace

const FontFace &FontFace::of(const ReportFont &font)
{
    // Every text item asks: the faces met lately answer without a lock or a family lookup.
    struct Recent
    {
        QString family;
        bool bold;
        bool italic;
        const FontFace *face;
    };
    thread_local std::vector<Recent> recent;
    for (const Recent &r : recent) {
        if (r.bold == font.bold && r.italic == font.italic && r.family == font.family)
            return *r.face;
    }
    const FontFace &face = load(font);
    if (recent.size() >= 16)
        recent.erase(recent.begin());
    recent.push_back(Recent{font.family, font.bold, font.italic, &face});
    return face;
}

const FontFace &FontFace::load(const ReportFont &font)
{
    static std::mutex lock;
    static std::map<FaceKey, std::unique_ptr<FontFace>> faces;
    const FaceKey key{installedFamily(font.family).toLower(), font.bold, font.italic};
    const std::lock_guard guard(lock);
    auto it = faces.find(key);
    if (it == faces.end()) {
        const FontFile file = findFontFile(installedFamily(font.family), font.bold, font.italic);
        it = faces.emplace(key, std::unique_ptr<FontFace>(new FontFace(file.path, file.index))).first;
    }
    return *it->second;
}

int FontFace::emMicrons(const ReportFont &font)
{
    return std::max(1, int(std::lround(pointsToMicrons(font.pointSize))));
}

FontFace::FontFace(QString fileName, int index)
    : m_fileName(std::move(fileName))
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError("cannot read the font file " + m_fileName.toStdString());
    m_data = file.readAll();
    m_blob = hb_blob_create(m_data.constData(), unsigned(m_data.size()), HB_MEMORY_MODE_READONLY,
                            nullptr, nullptr);
    m_face = hb_face_create(m_blob, unsigned(index));
    hb_blob_t *outlines = hb_face_reference_table(m_face, HB_TAG('g', 'l', 'y', 'f'));
    const bool trueType = hb_blob_get_length(outlines) > 0;
    hb_blob_destroy(outlines);
    // The PDF embeds the file as TrueType; a file with other outlines is refused here.
    if (hb_face_get_glyph_count(m_face) == 0 || !trueType) {
        hb_face_destroy(m_face);
        hb_blob_destroy(m_blob);
        throw ReportError("the font file " + m_fileName.toStdString()
                                 + " has no TrueType outlines");
    }
    m_font = hb_font_create(m_face);
    m_unitsPerEm = int(hb_face_get_upem(m_face));
    hb_font_set_scale(m_font, m_unitsPerEm, m_unitsPerEm);
    hb_ot_font_set_funcs(m_font);

    m_ascender = metric(m_font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, m_unitsPerEm * 9 / 10);
    m_descender = -metric(m_font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -m_unitsPerEm / 5);
    m_lineGap = metric(m_font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, 0);
    m_capHeight = metric(m_font, HB_OT_METRICS_TAG_CAP_HEIGHT, m_ascender);
    m_underlinePosition = -metric(m_font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, -m_unitsPerEm / 10);
    m_underlineThickness = metric(m_font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, m_unitsPerEm / 20);

    char name[128] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(m_face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    for (const char c : QByteArray(name)) {
        if (c > ' ' && c < 127 && !QByteArray("[](){}<>/%#").contains(c))
            m_postScriptName += c;
    }
    if (m_postScriptName.isEmpty())
        m_postScriptName = "Font";
    m_italicAngle = hb_style_get_value(m_font, HB_STYLE_TAG_SLANT_ANGLE);

    // The whole table of the Basic Multilingual Plane and of advances, once: measuring
    // then costs two array reads a character.
    std::vector<hb_codepoint_t> codes(0x10000);
    for (unsigned c = 0; c < codes.size(); ++c)
        codes[c] = c;
    std::vector<hb_codepoint_t> glyphs(0x10000, 0);
    // The batch call stops at the first character the face lacks: go on past each one.
    for (unsigned done = 0; done < codes.size();) {
        done += hb_font_get_nominal_glyphs(m_font, unsigned(codes.size()) - done, codes.data() + done,
                                           sizeof(hb_codepoint_t), glyphs.data() + done,
                                           sizeof(hb_codepoint_t));
        if (done < codes.size())
            glyphs[done++] = 0;
    }
    m_bmpGlyphs.assign(glyphs.begin(), glyphs.end());
    const unsigned count = hb_face_get_glyph_count(m_face);
    std::vector<hb_codepoint_t> ids(count);
    for (unsigned g = 0; g < count; ++g)
        ids[g] = g;
    std::vector<hb_position_t> advances(count, 0);
    hb_font_get_glyph_h_advances(m_font, count, ids.data(), sizeof(hb_codepoint_t), advances.data(),
                                 sizeof(hb_position_t));
    m_advances.assign(advances.begin(), advances.end());
    m_pairBuffer = hb_buffer_create();
}

FontFace::~FontFace()
{
    hb_buffer_destroy(m_pairBuffer);
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

uint16_t FontFace::glyph(char32_t character) const
{
    if (character < m_bmpGlyphs.size())
        return m_bmpGlyphs[character];
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_font, character, &glyph) ? uint16_t(glyph) : 0;
}

int FontFace::kerning(char32_t left, char32_t right) const
{
    int16_t *latin = left < 256 && right < 256 ? &m_latinKerning[left * 256 + right] : nullptr;
    if (latin && *latin != unknownKerning)
        return *latin;
    const uint64_t key = (uint64_t(left) << 32) | right;
    const auto it = m_kerning.find(key);
    if (it != m_kerning.end())
        return it->second;
    hb_buffer_clear_contents(m_pairBuffer);
    const uint32_t pair[2] = {left, right};
    hb_buffer_add_utf32(m_pairBuffer, pair, 2, 0, 2);
    hb_buffer_set_direction(m_pairBuffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(m_pairBuffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(m_pairBuffer, hb_language_from_string("pt", -1));
    // Kerning only: ligatures would change the glyphs the text is drawn with.
    static const hb_feature_t features[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u}, {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
        {HB_TAG('c', 'a', 'l', 't'), 0, 0, ~0u}, {HB_TAG('k', 'e', 'r', 'n'), 1, 0, ~0u}};
    hb_shape(m_font, m_pairBuffer, features, 4);
    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(m_pairBuffer, &count);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(m_pairBuffer, nullptr);
    int32_t kern = 0;
    if (count == 2 && info[0].codepoint == glyph(left) && info[1].codepoint == glyph(right))
        kern = pos[0].x_advance - advance(uint16_t(info[0].codepoint)) + pos[1].x_offset;
    if (latin && kern > unknownKerning && kern <= INT16_MAX)
        *latin = int16_t(kern);
    else
        m_kerning.emplace(key, kern);
    return kern;
}

void FontFace::line(QStringView text, GlyphLine &out) const
{
    out.glyphs.clear();
    out.advance = 0;
    QString composed;
    for (const QChar c : text) {
        if (c.unicode() >= 0x300 && c.unicode() < 0x370) {
            // Combining accents typed apart are drawn with the accented letter.
            composed = text.toString().normalized(QString::NormalizationForm_C);
            text = composed;
            break;
        }
    }
    const std::lock_guard guard(m_kernLock);
    char32_t previous = 0;
    int32_t x = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c < 0x20)
            c = ' '; // a tab or a stray control character takes a space
        const uint16_t g = glyph(c);
        if (previous)
            x += kerning(previous, c);
        out.glyphs.push_back(PlacedGlyph{g, c, x});
        x += advance(g);
        previous = c;
    }
    out.advance = x;
}

int32_t FontFace::advance(QStringView text) const
{
    thread_local GlyphLine line;
    this->line(text, line);
    return line.advance;
}

QRawFont FontFace::rawFont(double pixelSize) const
{
    const std::lock_guard guard(m_kernLock);
    for (auto it = m_raw.begin(); it != m_raw.end(); ++it) {
        if (it->first == pixelSize) {
            QRawFont raw = it->second;
            if (it + 1 != m_raw.end()) {
                m_raw.erase(it);
                m_raw.emplace_back(pixelSize, raw);
            }
            return raw;
        }
    }
    QRawFont raw = m_raw.empty() ? QRawFont(m_data, pixelSize, QFont::PreferNoHinting) : m_raw.back().second;
    if (raw.pixelSize() != pixelSize)
        raw.setPixelSize(pixelSize);
    if (m_raw.size() >= 24)
        m_raw.erase(m_raw.begin());
    m_raw.emplace_back(pixelSize, raw);
    return raw;
}

} // namespace korax::report
