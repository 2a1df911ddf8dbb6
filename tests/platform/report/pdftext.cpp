#include "pdftext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace korax::report::test {

std::optional<QString> pdfText(const QString &fileName)
{
    const QString program = QStandardPaths::findExecutable("pdftotext");
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, {"-layout", "-enc", "UTF-8", fileName, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<std::vector<PdfWord>> pdfWords(const QString &fileName, int page)
{
    const QString program = QStandardPaths::findExecutable("pdftotext");
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    const QString number = QString::number(page);
    process.start(program, {"-bbox", "-enc", "UTF-8", "-f", number, "-l", number, fileName, "-"});
    std::vector<PdfWord> words;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.push_back({QRectF(topLeft, bottomRight), text});
    }
    return words;
}

} // namespace korax::report::test
