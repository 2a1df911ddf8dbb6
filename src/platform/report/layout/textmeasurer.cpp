#include "textmeasurer.h"

#include <QTextLayout>
#include <cmath>

namespace korax::report {

TextMeasurer::Entry &TextMeasurer::entry(const ReportFont &font)
{
    for (Entry &e : m_entries) {
        if (e.key == font)
            return e;
    }
    QFont qfont = layoutFont(font);
    m_entries.push_back(Entry{font, qfont, QFontMetricsF(qfont)});
    return m_entries.back();
}

Micron TextMeasurer::width(const ReportFont &font, const QString &text)
{
    return Micron(std::ceil(entry(font).metrics.horizontalAdvance(text)));
}

Micron TextMeasurer::lineHeight(const ReportFont &font)
{
    return Micron(std::ceil(entry(font).metrics.lineSpacing()));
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
        if (paragraph.isEmpty()) {
            result << QString();
            continue;
        }
        QTextLayout layout(paragraph, e.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            result << piece;
        }
        layout.endLayout();
    }
    return result;
}

} // namespace korax::report
