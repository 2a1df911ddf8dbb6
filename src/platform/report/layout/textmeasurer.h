#pragma once

#include "../model/reportfont.h"
#include "../model/units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QStringList>
#include <vector>

namespace korax::report {

// Text sizes in microns, with the fonts the painter uses; no painter needed. Together with
// layoutFont() this is where the report's text metrics are chosen (unhinted, in layout
// units): pagepainter draws with the same fonts, so a change of metrics happens here.
class TextMeasurer
{
public:
    Micron width(const ReportFont &font, const QString &text);
    Micron lineHeight(const ReportFont &font);
    // Lines of a text at a width: breaks at line feeds (empty lines kept) and, with
    // wrapping, at word boundaries.
    QStringList lines(const ReportFont &font, const QString &text, Micron width, bool wordWrap);
    // An auto-size text takes the width of its text and keeps its anchor: a left-aligned
    // one its left edge, a right-aligned one its right edge, a centred one its centre.
    void fitToText(QRect &rect, Qt::Alignment alignment, const ReportFont &font, const QString &text);

private:
    struct Entry
    {
        ReportFont key;
        QFont font;
        QFontMetricsF metrics;
    };
    Entry &entry(const ReportFont &font);

    std::vector<Entry> m_entries;
};

} // namespace korax::report
