#include "pdfwriter.h"

#include "../model/reporterror.h"

#include "pdfsyntax.h"
#include "textplacement.h"

#include "../layout/page.h"
#include "../model/units.h"

#include <QDateTime>
#include <QIODevice>
#include <hb.h>
#include <libdeflate.h>


#include <stdexcept>

namespace korax::report {
namespace pdf {

namespace {

constexpr size_t flushSize = 256 * 1024;

double points(double microns)
{
    return micronsToPoints(microns);
}

} // namespace

PdfWriter::PdfWriter(QIODevice &out, const QString &title)
    : m_out(out)
    , m_title(title)
    // The fastest level: page content is mostly text operators and compresses well anyway.
    , m_compressor(libdeflate_alloc_compressor(1))
{
    if (!m_compressor)
        throw ReportError("cannot start the PDF compressor");
    m_offsets.push_back(0); // object 0 is the head of the free list
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    m_pagesId = reserveObject();
    m_resourcesId = reserveObject();
}

PdfWriter::~PdfWriter()
{
    libdeflate_free_compressor(m_compressor);
}

int PdfWriter::reserveObject()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size() - 1);
}

void PdfWriter::beginObject(int id)
{
    m_offsets[size_t(id)] = m_offset + int64_t(m_buffer.size());
    m_buffer += std::to_string(id);
    m_buffer += " 0 obj\n";
}

void PdfWriter::endObject()
{
    m_buffer += "\nendobj\n";
    if (m_buffer.size() >= flushSize)
        flush();
}

void PdfWriter::put(const char *data, size_t size)
{
    m_buffer.append(data, size);
    if (m_buffer.size() >= flushSize)
        flush();
}

void PdfWriter::flush()
{
    if (!m_failed && !m_buffer.empty()
        && m_out.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
        m_failed = true;
    m_offset += int64_t(m_buffer.size());
    m_buffer.clear();
}

void PdfWriter::writeStream(int id, const std::string &dictionary, const char *data, size_t size,
                            bool compress)
{
    const char *body = data;
    size_t length = size;
    if (compress) {
        m_compressed.resize(libdeflate_zlib_compress_bound(m_compressor, size));
        length = libdeflate_zlib_compress(m_compressor, data, size, m_compressed.data(),
                                          m_compressed.size());
        if (length == 0)
            throw ReportError("cannot compress the PDF content");
        body = m_compressed.data();
    }
    beginObject(id);
    m_buffer += "<< ";
    m_buffer += dictionary;
    m_buffer += " /Length ";
    appendInteger(m_buffer, int64_t(length));
    if (compress)
        m_buffer += " /Filter /FlateDecode";
    m_buffer += " >>\nstream\n";
    put(body, length);
    m_buffer += "\nendstream";
    endObject();
}

PdfFont &PdfWriter::fontFor(const FontFace &face)
{
    if (&face == m_lastFace)
        return *m_lastFont;
    PdfFont *found = nullptr;
    for (const auto &font : m_fonts) {
        if (&font->face() == &face)
            found = font.get();
    }
    if (!found) {
        m_fonts.push_back(std::make_unique<PdfFont>(face, reserveObject(), int(m_fonts.size()) + 1));
        found = m_fonts.back().get();
    }
    m_lastFace = &face;
    m_lastFont = found;
    return *found;
}

void PdfWriter::setLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    appendNumber(m_content, width);
    m_content += " w\n";
}

void PdfWriter::addText(const TextItem &item, double pageHeight)
{
    const TextPlacement place = placeText(item, m_line);
    PdfFont &font = fontFor(*place.face);
    const double size = points(place.emMicrons);
    std::string &c = m_content;
    if (place.clipped) {
        c += "q ";
        appendNumber(c, points(place.clip.left()));
        c += ' ';
        appendNumber(c, pageHeight - points(place.clip.bottom()));
        c += ' ';
        appendNumber(c, points(place.clip.width()));
        c += ' ';
        appendNumber(c, points(place.clip.height()));
        c += " re W n\n";
    }
    c += "BT\n";
    if (m_textFont != &font || m_textSize != size) {
        c += '/';
        c += font.resourceName();
        c += ' ';
        appendNumber(c, size);
        c += " Tf\n";
        m_textFont = &font;
        m_textSize = size;
    }
    c += "1 0 0 1 ";
    appendNumber(c, points(place.x));
    c += ' ';
    appendNumber(c, pageHeight - points(place.baseline));
    c += " Tm\n[<";
    const FontFace &face = *place.face;
    const double thousandths = 1000.0 / face.unitsPerEm();
    int32_t pen = 0;
    m_missing.note(m_line, face);
    for (const PlacedGlyph &g : m_line.glyphs) {
        if (g.x != pen) {
            // Kerning: TJ moves the pen left by positive thousandths of an em.
            c += '>';
            appendNumber(c, (pen - g.x) * thousandths);
            c += '<';
        }
        appendHex4(c, font.code(g.character, g.glyph));
        pen = g.x + face.advance(g.glyph);
    }
    c += ">] TJ\nET\n";
    if (item.font.underline) {
        const double y = pageHeight - points(place.baseline + face.underlinePosition() * place.micronsPerUnit);
        setLineWidth(points(std::max(1.0, face.underlineThickness() * place.micronsPerUnit)));
        appendNumber(c, points(place.x));
        c += ' ';
        appendNumber(c, y);
        c += " m ";
        appendNumber(c, points(place.x + place.width));
        c += ' ';
        appendNumber(c, y);
        c += " l S\n";
    }
    if (place.clipped) {
        c += "Q\n";
        // Q brings back the state from before q: no font, the line width of then.
        m_textFont = nullptr;
        m_lineWidth = -1;
    }
}

void PdfWriter::addPage(const Page &page)
{
    if (m_failed)
        return;
    const double width = points(page.width);
    const double height = points(page.height);
    m_content.clear();
    m_lineWidth = -1;
    m_textFont = nullptr;
    for (const Primitive &item : page.items) {
        if (const auto *text = std::get_if<TextItem>(&item)) {
            if (!text->text.isEmpty())
                addText(*text, height);
        } else if (const auto *line = std::get_if<LineItem>(&item)) {
            setLineWidth(points(std::max(1.0, pointsToMicrons(line->weight))));
            appendNumber(m_content, points(line->from.x()));
            m_content += ' ';
            appendNumber(m_content, height - points(line->from.y()));
            m_content += " m ";
            appendNumber(m_content, points(line->to.x()));
            m_content += ' ';
            appendNumber(m_content, height - points(line->to.y()));
            m_content += " l S\n";
        } else if (const auto *rect = std::get_if<RectItem>(&item)) {
            setLineWidth(points(std::max(1.0, pointsToMicrons(rect->weight))));
            const QRectF r(rect->rect);
            appendNumber(m_content, points(r.left()));
            m_content += ' ';
            appendNumber(m_content, height - points(r.bottom()));
            m_content += ' ';
            appendNumber(m_content, points(r.width()));
            m_content += ' ';
            appendNumber(m_content, points(r.height()));
            m_content += " re S\n";
        }
    }
    const int pageId = reserveObject();
    const int contentId = reserveObject();
    m_pageIds.push_back(pageId);
    writeStream(contentId, {}, m_content.data(), m_content.size(), true);
    beginObject(pageId);
    m_buffer += "<< /Type /Page /Parent ";
    appendInteger(m_buffer, m_pagesId);
    m_buffer += " 0 R /MediaBox [0 0 ";
    appendNumber(m_buffer, width);
    m_buffer += ' ';
    appendNumber(m_buffer, height);
    m_buffer += "] /Resources ";
    appendInteger(m_buffer, m_resourcesId);
    m_buffer += " 0 R /Contents ";
    appendInteger(m_buffer, contentId);
    m_buffer += " 0 R >>";
    endObject();
}

void PdfWriter::writeFont(const PdfFont &font)
{
    const FontFace &face = font.face();
    const FontSubset subset = subsetFont(font);
    const double scale = 1000.0 / face.unitsPerEm();

    const int cidFontId = reserveObject();
    const int descriptorId = reserveObject();
    const int fileId = reserveObject();
    const int toUnicodeId = reserveObject();
    const int mapId = reserveObject();

    std::string d = "<< /Type /Font /Subtype /Type0 /BaseFont /" + subset.baseFont
                    + " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFontId)
                    + " 0 R] /ToUnicode " + std::to_string(toUnicodeId) + " 0 R >>";
    beginObject(font.objectId());
    put(d);
    endObject();

    d = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + subset.baseFont
        + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
          " /FontDescriptor " + std::to_string(descriptorId) + " 0 R /DW 0 /W " + widthArray(font)
        + " /CIDToGIDMap " + std::to_string(mapId) + " 0 R >>";
    beginObject(cidFontId);
    put(d);
    endObject();

    hb_blob_t *head = hb_face_reference_table(face.hbFace(), HB_TAG('h', 'e', 'a', 'd'));
    unsigned headLength = 0;
    const auto *h = reinterpret_cast<const unsigned char *>(hb_blob_get_data(head, &headLength));
    const auto int16At = [&](unsigned offset) {
        return offset + 1 < headLength ? int(int16_t(uint16_t(h[offset] << 8 | h[offset + 1]))) : 0;
    };
    d = "<< /Type /FontDescriptor /FontName /" + subset.baseFont + " /Flags "
        + std::to_string(face.italic() ? 32 + 64 : 32) + " /FontBBox [";
    for (unsigned offset : {36u, 38u, 40u, 42u}) {
        appendNumber(d, int16At(offset) * scale);
        d += offset == 42 ? "]" : " ";
    }
    hb_blob_destroy(head);
    d += " /ItalicAngle ";
    appendNumber(d, face.italicAngle());
    d += " /Ascent ";
    appendNumber(d, face.ascender() * scale);
    d += " /Descent ";
    appendNumber(d, -face.descender() * scale);
    d += " /CapHeight ";
    appendNumber(d, face.capHeight() * scale);
    d += " /StemV 80 /FontFile2 " + std::to_string(fileId) + " 0 R >>";
    beginObject(descriptorId);
    put(d);
    endObject();

    writeStream(fileId, "/Length1 " + std::to_string(subset.data.size()), subset.data.constData(),
                size_t(subset.data.size()), true);
    const std::string cmap = toUnicodeCMap(font);
    writeStream(toUnicodeId, {}, cmap.data(), cmap.size(), true);
    std::string map(subset.glyphOfCode.size() * 2, '\0');
    for (size_t code = 0; code < subset.glyphOfCode.size(); ++code) {
        map[2 * code] = char(subset.glyphOfCode[code] >> 8);
        map[2 * code + 1] = char(subset.glyphOfCode[code] & 0xFF);
    }
    writeStream(mapId, {}, map.data(), map.size(), true);
}

void PdfWriter::finish()
{
    if (m_failed)
        return;
    for (const auto &font : m_fonts)
        writeFont(*font);

    std::string d = "<< /ProcSet [/PDF /Text] /Font <<";
    for (const auto &font : m_fonts)
        d += " /" + font->resourceName() + ' ' + std::to_string(font->objectId()) + " 0 R";
    d += " >> >>";
    beginObject(m_resourcesId);
    put(d);
    endObject();

    d = "<< /Type /Pages /Count " + std::to_string(m_pageIds.size()) + " /Kids [";
    for (size_t i = 0; i < m_pageIds.size(); ++i) {
        if (i)
            d += ' ';
        appendInteger(d, m_pageIds[i]);
        d += " 0 R";
    }
    d += "] >>";
    beginObject(m_pagesId);
    put(d);
    endObject();

    const int infoId = reserveObject();
    beginObject(infoId);
    put("<< /Title " + textString(m_title) + " /Creator (Korax) /Producer (Korax) /CreationDate ("
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'")).toStdString()
        + ") >>");
    endObject();
    const int catalogId = reserveObject();
    beginObject(catalogId);
    put("<< /Type /Catalog /Pages " + std::to_string(m_pagesId) + " 0 R >>");
    endObject();

    const int64_t xref = m_offset + int64_t(m_buffer.size());
    put("xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n");
    for (size_t id = 1; id < m_offsets.size(); ++id) {
        if (m_offsets[id] < 0)
            throw std::logic_error("a PDF object was reserved and never written");
        std::string entry = std::to_string(m_offsets[id]);
        entry.insert(0, 10 - std::min<size_t>(10, entry.size()), '0');
        entry += " 00000 n \n";
        put(entry);
    }
    put("trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " + std::to_string(catalogId)
        + " 0 R /Info " + std::to_string(infoId) + " 0 R >>\nstartxref\n" + std::to_string(xref)
        + "\n%%EOF\n");
    flush();
}

} // namespace pdf
} // namespace korax::report
