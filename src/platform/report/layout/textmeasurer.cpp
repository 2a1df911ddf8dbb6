#include "textmeasurer.h"

#include "../font/fontface.h"

#include <QTextBoundaryFinder>
#include <cmath>

namespace korax::report {

Micron micronsOf(int32_t units, double micronsPerUnit)
{
    // A hair under a whole micron is rounding noise, not another micron.
    return Micron(std::ceil(units * micronsPerUnit - 1e-6));
}

TextMeasurer::Entry &TextMeasurer::entry(const ReportFont &font)
{
    // Asked for every text of every record, mostly in the font of the call before;
    // the family's name is compared last.
    const auto same = [&font](const ReportFont &key) {
        return key.pointSize == font.pointSize && key.bold == font.bold && key.italic == font.italic
               && key.underline == font.underline && key.family == font.family;
    };
    if (m_last < m_entries.size() && same(m_entries[m_last].key))
        return m_entries[m_last];
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (same(m_entries[i].key)) {
            m_last = i;
            return m_entries[i];
        }
    }
    const FontFace &face = FontFace::of(font);
    m_entries.push_back(Entry{font, &face, double(FontFace::emMicrons(font)) / face.unitsPerEm()});
    m_last = m_entries.size() - 1;
    return m_entries.back();
}

Micron TextMeasurer::width(const ReportFont &font, const QString &text)
{
    const Entry &e = entry(font);
    return micronsOf(e.face->advance(text), e.micronsPerUnit);
}

Micron TextMeasurer::lineHeight(const ReportFont &font)
{
    const Entry &e = entry(font);
    return micronsOf(e.face->ascender() + e.face->descender() + e.face->lineGap(), e.micronsPerUnit);
}

void TextMeasurer::fitToText(QRect &rect, Qt::Alignment alignment, const ReportFont &font,
                            const QString &text)
{
    const Micron w = width(font, text);
    if (alignment & Qt::AlignRight)
        rect.setLeft(rect.right() + 1 - w);
    else if (alignment & Qt::AlignHCenter)
        rect = QRect(rect.left() + (rect.width() - w) / 2, rect.top(), w, rect.height());
    else
        rect.setWidth(w);
}

static QString withoutTrailingSpace(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.toString();
}

void TextMeasurer::wrap(const Entry &e, const QString &paragraph, Micron width, QStringList &result)
{
    const auto fits = [&](qsizetype from, qsizetype to) {
        QStringView piece = QStringView(paragraph).mid(from, to - from);
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        return micronsOf(e.face->advance(piece), e.micronsPerUnit) <= width;
    };
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    qsizetype start = 0;
    qsizetype lastFit = 0;
    qsizetype position = breaks.toNextBoundary();
    while (start < paragraph.size()) {
        if (position > start && position != -1 && fits(start, position)) {
            lastFit = position;
            position = breaks.toNextBoundary();
            if (position == -1 || lastFit == paragraph.size()) {
                result << withoutTrailingSpace(QStringView(paragraph).mid(start));
                return;
            }
            continue;
        }
        if (lastFit > start) {
            result << withoutTrailingSpace(QStringView(paragraph).mid(start, lastFit - start));
            start = lastFit;
            continue;
        }
        // One word wider than the line: cut it where it stops fitting, a character at least.
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, paragraph);
        letters.setPosition(start);
        qsizetype cut = letters.toNextBoundary();
        for (qsizetype next = letters.toNextBoundary(); next != -1 && next <= position && fits(start, next);
             next = letters.toNextBoundary())
            cut = next;
        result << withoutTrailingSpace(QStringView(paragraph).mid(start, cut - start));
        start = lastFit = cut;
        breaks.setPosition(start);
        position = breaks.toNextBoundary();
    }
}

QStringList TextMeasurer::lines(const ReportFont &font, const QString &text, Micron width,
                                bool wordWrap)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    if (!wordWrap)
        return paragraphs;

    const Entry &e = entry(font);
    QStringList result;
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty())
            result << QString();
        else
            wrap(e, paragraph, width, result);
    }
    return result;
}

} // namespace korax::report
