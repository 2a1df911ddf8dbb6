#pragma once

#include "../font/fontface.h"
#include "missingglyphs.h"
#include "pdffont.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

namespace korax::report {

struct Page;
struct TextItem;

namespace pdf {

// Writes page display lists as a PDF document: one positioned string per text item,
// rules and boxes as path operators, page content compressed; the fonts are embedded as
// TrueType subsets with a map back to Unicode when the document is finished.
class PdfWriter
{
public:
    PdfWriter(QIODevice &out, const QString &title);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void addPage(const Page &page);
    // Writes the fonts, the page tree and the cross-reference table.
    void finish();

    // True once the device refused bytes; the rest is not written.
    bool failed() const { return m_failed; }
    // The first character the fonts had no glyph for: it is printed with the face's
    // notdef glyph.
    MissingGlyphs &missingGlyphs() { return m_missing; }

private:
    int reserveObject();
    void beginObject(int id);
    void endObject();
    void writeStream(int id, const std::string &dictionary, const char *data, size_t size,
                     bool compress);
    void put(const char *data, size_t size);
    void put(const std::string &text) { put(text.data(), text.size()); }
    void flush();

    PdfFont &fontFor(const FontFace &face);
    void addText(const TextItem &item, double pageHeight);
    void setLineWidth(double points);
    void writeFont(const PdfFont &font);

    QIODevice &m_out;
    QString m_title;
    std::string m_buffer;   // bytes not yet handed to the device
    int64_t m_offset = 0;   // bytes written so far
    std::vector<int64_t> m_offsets; // by object id; -1 until written
    int m_pagesId = 0;
    int m_resourcesId = 0;
    std::vector<int> m_pageIds;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    const FontFace *m_lastFace = nullptr;
    PdfFont *m_lastFont = nullptr;

    // Reused from page to page.
    std::string m_content;
    std::vector<char> m_compressed;
    GlyphLine m_line;
    libdeflate_compressor *m_compressor = nullptr;

    // Graphics state of the page being written.
    double m_lineWidth = -1;
    const PdfFont *m_textFont = nullptr;
    double m_textSize = 0;

    bool m_failed = false;
    MissingGlyphs m_missing;
};

} // namespace pdf
} // namespace korax::report
