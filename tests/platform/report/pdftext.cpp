#include "pdftext.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStandardPaths>

namespace korax::report::test {

void expectValidPdf(const QString &fileName)
{
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty()) {
        ADD_FAILURE() << "qpdf is not installed (scripts/setup installs it)";
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qpdf, {"--check", fileName});
    ASSERT_TRUE(process.waitForFinished(60000)) << "qpdf --check did not finish";
    EXPECT_EQ(process.exitCode(), 0) << "qpdf --check " << fileName.toStdString() << ":\n"
                                     << process.readAll().toStdString();
}

std::optional<QString> pdfText(const QString &fileName)
{
    expectValidPdf(fileName);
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

std::optional<std::vector<PdfFontInfo>> pdfFonts(const QString &fileName)
{
    const QString program = QStandardPaths::findExecutable("pdffonts");
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, {fileName});
    std::vector<PdfFontInfo> fonts;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return fonts;
    // name type [type] encoding emb sub uni object ID; the type may hold a space.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(' ', Qt::SkipEmptyParts);
        if (f.size() < 7)
            continue;
        const qsizetype n = f.size();
        PdfFontInfo font;
        font.name = f[0];
        font.type = f.mid(1, n - 7).join(' ');
        font.embedded = f[n - 5] == "yes";
        font.subset = f[n - 4] == "yes";
        font.unicode = f[n - 3] == "yes";
        fonts.push_back(font);
    }
    return fonts;
}

} // namespace korax::report::test
