#pragma once

#include "../model/reportfont.h"

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace korax::report {

// One glyph of a line of text: its glyph id in the face, the character it draws and its
// pen position in font units from the start of the line.
struct PlacedGlyph
{
    uint16_t glyph = 0;
    char32_t character = 0;
    int32_t x = 0;
};

// A line of text laid out in one face: glyphs left to right, the whole advance in font units.
struct GlyphLine
{
    std::vector<PlacedGlyph> glyphs;
    int32_t advance = 0;
};

// A font file loaded once per process, with its advance and kerning tables. Layout,
// the PDF writer and the painters all place glyphs through line(), so every device puts
// each glyph where the layout measured it.
class FontFace
{
public:
    // The face that draws a report font, found through fontconfig. Faces live until the
    // process ends. Throws ReportError when no TrueType file draws the family.
    static const FontFace &of(const ReportFont &font);
    // The em size of a report font in microns (whole microns, as the layout works).
    static int emMicrons(const ReportFont &font);

    ~FontFace();
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    const QString &fileName() const { return m_fileName; }
    const QByteArray &fileData() const { return m_data; }
    hb_face_t *hbFace() const { return m_face; }
    // The PostScript name of the face ("LiberationSans-Bold").
    const QByteArray &postScriptName() const { return m_postScriptName; }
    bool italic() const { return m_italicAngle != 0; }
    float italicAngle() const { return m_italicAngle; }

    int unitsPerEm() const { return m_unitsPerEm; }
    int ascender() const { return m_ascender; }   // above the baseline, font units
    int descender() const { return m_descender; } // below the baseline, positive
    int lineGap() const { return m_lineGap; }
    int capHeight() const { return m_capHeight; }
    int underlinePosition() const { return m_underlinePosition; } // below the baseline, positive
    int underlineThickness() const { return m_underlineThickness; }
    int glyphCount() const { return int(m_advances.size()); }

    // 0 (the notdef glyph) when the face has no glyph for the character.
    uint16_t glyph(char32_t character) const;
    int advance(uint16_t glyph) const { return glyph < m_advances.size() ? m_advances[glyph] : 0; }
    // Lays out one line: nominal glyphs, their advances and pair kerning, no line breaks.
    void line(QStringView text, GlyphLine &out) const;
    int32_t advance(QStringView text) const;

    // The same file for QPainter at a pixel size (the painter's unit per em); the sizes
    // asked lately are kept.
    QRawFont rawFont(double pixelSize) const;

private:
    FontFace(QString fileName, int index);
    static const FontFace &load(const ReportFont &font);
    int kerning(char32_t left, char32_t right) const;

    QString m_fileName;
    QByteArray m_data;
    QByteArray m_postScriptName;
    float m_italicAngle = 0;
    hb_blob_t *m_blob = nullptr;
    hb_face_t *m_face = nullptr;
    hb_font_t *m_font = nullptr;
    int m_unitsPerEm = 2048;
    int m_ascender = 0;
    int m_descender = 0;
    int m_lineGap = 0;
    int m_capHeight = 0;
    int m_underlinePosition = 0;
    int m_underlineThickness = 0;
    std::vector<uint16_t> m_bmpGlyphs; // the Basic Multilingual Plane, filled at load
    std::vector<int32_t> m_advances;   // by glyph id

    // Pair kerning comes from the face's own shaping rules, asked once per pair.
    mutable std::mutex m_kernLock;
    mutable std::unordered_map<uint64_t, int32_t> m_kerning;
    // Pairs of Latin-1 characters, most of every report, in a flat table; unknown until asked.
    static constexpr int16_t unknownKerning = INT16_MIN;
    mutable std::vector<int16_t> m_latinKerning = std::vector<int16_t>(256 * 256, unknownKerning);
    mutable hb_buffer_t *m_pairBuffer = nullptr;
    // QRawFont is bound to the thread that made it: the painters use it on the GUI thread.
    mutable std::vector<std::pair<double, QRawFont>> m_raw; // by pixel size, the latest last
};

} // namespace korax::report
