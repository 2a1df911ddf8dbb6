#pragma once

#include "../model/reportfont.h"
#include "../model/units.h"

#include <QRect>
#include <QStringList>
#include <vector>

namespace korax::report {

class FontFace;

// Text sizes in microns from the fonts' own advance and kerning tables (FontFace), the
// same tables the PDF writer and the painters place glyphs with; no painter needed.
class TextMeasurer
{
public:
    Micron width(const ReportFont &font, const QString &text);
    Micron lineHeight(const ReportFont &font);
    // Lines of a text at a width: breaks at line feeds (empty lines kept) and, with
    // wrapping, at word boundaries (inside a word only when the word alone is wider).
    QStringList lines(const ReportFont &font, const QString &text, Micron width, bool wordWrap);
    // An auto-size text takes the width of its text and keeps its anchor: a left-aligned
    // one its left edge, a right-aligned one its right edge, a centred one its centre.
    void fitToText(QRect &rect, Qt::Alignment alignment, const ReportFont &font, const QString &text);

private:
    struct Entry
    {
        ReportFont key;
        const FontFace *face;
        double micronsPerUnit;
    };
    Entry &entry(const ReportFont &font);
    void wrap(const Entry &e, const QString &paragraph, Micron width, QStringList &result);

    std::vector<Entry> m_entries;
    size_t m_last = 0; // the entry of the call before
};

// The width in microns of an advance in font units, as the layout rounds it.
Micron micronsOf(int32_t units, double micronsPerUnit);

} // namespace korax::report
