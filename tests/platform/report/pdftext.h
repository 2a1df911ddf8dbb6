#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace korax::report::test {

// Fails the running test unless qpdf --check finds the file sound (no errors, no warnings).
void expectValidPdf(const QString &fileName);

// The text of a PDF as pdftotext reads it (layout kept, pages split by form feeds);
// nullopt when pdftotext is not installed. The file is checked with expectValidPdf first.
std::optional<QString> pdfText(const QString &fileName);

// A font of a PDF as pdffonts lists it.
struct PdfFontInfo
{
    QString name;
    QString type;
    bool embedded = false;
    bool subset = false;
    bool unicode = false;
};
// nullopt when pdffonts is not installed.
std::optional<std::vector<PdfFontInfo>> pdfFonts(const QString &fileName);

// A word of a PDF page as pdftotext places it, in points from the page's top left corner.
struct PdfWord
{
    QRectF box;
    QString text;
};
// The words of one page (1-based); nullopt when pdftotext is not installed.
std::optional<std::vector<PdfWord>> pdfWords(const QString &fileName, int page);

} // namespace korax::report::test
