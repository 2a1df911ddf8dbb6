#include "pdftext.h"
#include "reportfixture.h"

#include "layout/page.h"
#include "layout/textmeasurer.h"
#include "render/pagepainter.h"
#include "render/pdfdevice.h"
#include "render/pdfsyntax.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace korax::report;
using namespace korax::report::test;

namespace {

double toPoints(double microns)
{
    return microns * 72.0 / 25400.0;
}

QByteArray readAll(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Collects the warnings a report writes.
// A page of texts in every alignment and in sizes and weights the reports use, with
// pairs the font kerns ("AVA", "WAVY", "Tomate").
struct FixturePage
{
    FixturePage()
    {
        const struct
        {
            const char *text;
            Micron left;
            Micron width;
            Qt::Alignment alignment;
            double points;
            bool bold;
        } labels[] = {
            {"AVATAR", 10000, 60000, Qt::AlignLeft, 12, true},
            {"WAVY", 10000, 60000, Qt::AlignRight, 10, false},
            {"Tomate", 10000, 60000, Qt::AlignHCenter, 9, false},
            {"1.234.567,89", 120000, 40000, Qt::AlignRight, 7, false},
            {"Inventário", 120000, 40000, Qt::AlignLeft, 8, true},
        };
        Micron top = 2000;
        for (const auto &l : labels) {
            Label label;
            label.name = QString::fromUtf8(l.text);
            label.text = QString::fromUtf8(l.text);
            label.left = l.left;
            label.top = top;
            label.width = l.width;
            label.alignment = l.alignment;
            label.font.pointSize = l.points;
            label.font.bold = l.bold;
            f.report.title.add(label);
            top += 6000;
        }
        f.report.title.height = top;
        f.addRows(3);
    }
    ListFixture f;
};

TEST(PdfDevice, EmbedsSubsetTrueTypeFontsWithAUnicodeMapAndCompressesPages)
{
    QTemporaryDir dir;
    FixturePage page;
    const QString file = dir.filePath("fonts.pdf");
    pdfdevice::write(*page.f.engine, file);
    expectValidPdf(file);
    const auto fonts = pdfFonts(file);
    if (!fonts)
        GTEST_SKIP() << "pdffonts is not installed";
    ASSERT_EQ(fonts->size(), 2u) << "regular and bold";
    for (const PdfFontInfo &font : *fonts) {
        SCOPED_TRACE(font.name.toStdString());
        EXPECT_TRUE(font.name.contains(QRegularExpression("^[A-Z]{6}\\+LiberationSans(-Bold)?$")));
        EXPECT_EQ(font.type, "CID TrueType");
        EXPECT_TRUE(font.embedded);
        EXPECT_TRUE(font.subset);
        EXPECT_TRUE(font.unicode);
    }
    const QByteArray bytes = readAll(file);
    // The whole faces weigh about 400 KB each; their subsets a few KB.
    EXPECT_LT(bytes.size(), 40000);
    EXPECT_TRUE(bytes.contains("/FlateDecode"));
    EXPECT_FALSE(bytes.contains(" TJ")) << "page content is compressed";
}

// Where pdftotext finds each word is where the page display list put it, to 0.1 mm.
TEST(PdfDevice, WordsSitWhereTheDisplayListPutsThem)
{
    QTemporaryDir dir;
    FixturePage fixture;
    const QString file = dir.filePath("words.pdf");
    pdfdevice::write(*fixture.f.engine, file);
    const auto words = pdfWords(file, 1);
    if (!words)
        GTEST_SKIP() << "pdftotext is not installed";
    expectValidPdf(file);
    TextMeasurer measurer;
    const double tolerance = toPoints(100);
    int compared = 0;
    for (const TextItem *item : fixture.f.engine->page(1)->texts()) {
        if (item->elementName != item->text)
            continue; // the fixture's labels only: their words are unique on the page
        SCOPED_TRACE(item->text.toStdString());
        const double width = measurer.width(item->font, item->text);
        double left = item->rect.left();
        if (item->alignment & Qt::AlignRight)
            left = item->rect.left() + item->rect.width() - width;
        else if (item->alignment & Qt::AlignHCenter)
            left = item->rect.left() + (item->rect.width() - width) / 2.0;
        const auto word = std::find_if(words->begin(), words->end(),
                                       [&](const PdfWord &w) { return w.text == item->text; });
        ASSERT_NE(word, words->end());
        EXPECT_NEAR(word->box.left(), toPoints(left), tolerance);
        EXPECT_NEAR(word->box.right(), toPoints(left + width), tolerance);
        EXPECT_NEAR(word->box.top(), toPoints(item->rect.top()), tolerance);
        ++compared;
    }
    EXPECT_EQ(compared, 5);
}

// The preview paints what the PDF holds: painted at the resolution pdftoppm renders the
// PDF with, nearly every inked pixel of either has ink within a pixel in the other.
TEST(PdfDevice, ThePreviewPaintsWhatThePdfHolds)
{
    QTemporaryDir dir;
    FixturePage fixture;
    fixture.f.addRows(60);
    const QString file = dir.filePath("same.pdf");
    pdfdevice::write(*fixture.f.engine, file);
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    constexpr int dpi = 150;
    QProcess render;
    render.start(pdftoppm, {"-r", QString::number(dpi), "-gray", "-f", "1", "-l", "1", "-singlefile",
                            "-png", file, dir.filePath("same")});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage pdf = QImage(dir.filePath("same.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(pdf.isNull());
    const Page &page = *fixture.f.engine->page(1);
    QImage preview(pdf.size(), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(page, painter, QRectF(0, 0, page.width * dpi / 25400.0, page.height * dpi / 25400.0));
    }
    const auto ink = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto near = [&](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && ink(image, px, py))
                    return true;
            }
        }
        return false;
    };
    const auto matching = [&](const QImage &a, const QImage &b) {
        int inked = 0, matched = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (ink(a, x, y)) {
                    ++inked;
                    matched += near(b, x, y);
                }
            }
        }
        EXPECT_GT(inked, 2000);
        return inked ? double(matched) / inked : 0.0;
    };
    EXPECT_GT(matching(pdf, preview), 0.97);
    EXPECT_GT(matching(preview, pdf), 0.97);
}

// Portuguese accents read back as typed; characters the font lacks print as its notdef
// box, still copy as themselves, and give one warning a report.
TEST(PdfDevice, AccentsReadBackAndAMissingGlyphWarnsOncePerReport)
{
    QTemporaryDir dir;
    ListFixture f;
    const QString accented = QString::fromUtf8("Ação coração pão avó Índio às açúcar Pinhões ü");
    const QString missing = QString::fromUtf8("Frango \u4E2D peito \U0001F414 asa");
    f.data.addRow({"G", accented, 1.0, QVariant()});
    f.data.addRow({"G", missing, 2.0, QVariant()});
    f.data.addRow({"G", missing, 3.0, QVariant()});
    const QString file = dir.filePath("acentos.pdf");
    WarningCatcher warnings;
    ASSERT_NO_THROW(pdfdevice::write(*f.engine, file));
    ASSERT_EQ(warnings.messages().size(), 1) << warnings.messages().join('\n').toStdString();
    EXPECT_TRUE(warnings.messages()[0].contains("U+4E2D")) << warnings.messages()[0].toStdString();
    EXPECT_TRUE(warnings.messages()[0].contains("LiberationSans"));
    ASSERT_NO_THROW(pdfdevice::write(*f.engine, dir.filePath("again.pdf")));
    EXPECT_EQ(warnings.messages().size(), 2) << "another report, another warning";

    const auto text = pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text->contains(accented)) << text->toStdString();
    EXPECT_TRUE(text->contains("Frango")) << text->toStdString();
    EXPECT_TRUE(text->contains(QString::fromUtf8("\u4E2D"))) << text->toStdString();
    EXPECT_TRUE(text->contains("peito")) << text->toStdString();
    EXPECT_TRUE(text->contains("asa")) << text->toStdString();
    EXPECT_TRUE(text->contains("Título"));
}

TEST(PdfDevice, AReportOfNoRowsIsOneValidPage)
{
    QTemporaryDir dir;
    ListFixture f;
    const QString file = dir.filePath("empty.pdf");
    pdfdevice::write(*f.engine, file);
    const auto text = pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(text->split('\f', Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(text->contains("Título"));
    EXPECT_TRUE(text->contains("0,00")) << "the total of nothing";
}

// A 1,000-character field: in a fixed box it is cut at the box, in a memo it wraps into
// lines that each fit.
TEST(PdfDevice, AThousandCharacterFieldIsCutAtItsBoxOrWrapped)
{
    QTemporaryDir dir;
    ListFixture f;
    Memo memo;
    memo.name = "memo";
    memo.field = "NAME";
    memo.top = 4000;
    memo.width = 60000;
    memo.height = 3000;
    memo.font.pointSize = 7;
    f.report.detail.add(memo);
    QString words;
    while (words.size() < 1000)
        words += QString::fromUtf8("peito de frango desossado congelado ");
    words.truncate(1000);
    f.data.addRow({"G", words, 5.0, QVariant()});
    f.addRows(2);
    const QString file = dir.filePath("long.pdf");
    pdfdevice::write(*f.engine, file);
    const auto text = pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";

    TextMeasurer measurer;
    const Page &page = *f.engine->page(1);
    const auto lines = page.texts("memo");
    ASSERT_GT(lines.size(), 10u);
    QString joined;
    for (const TextItem *line : lines) {
        if (line->text.startsWith("Row "))
            continue; // the memos of the other rows
        EXPECT_LE(measurer.width(line->font, line->text), memo.width) << line->text.toStdString();
        joined += line->text + ' ';
    }
    EXPECT_EQ(joined.simplified().toStdString(), words.simplified().toStdString());

    // Drawn, the one-line field leaves the gap between its box and the value column blank:
    // in the PDF as pdftoppm renders it, and in the preview.
    const TextItem &field = *page.texts("name").at(0);
    ASSERT_EQ(field.text, words);
    const auto expectCutAtItsBox = [&](const QImage &image) {
        const auto pixels = [](double microns) { return int(microns * 100 / 25400.0); };
        const int y0 = pixels(field.rect.top());
        const int y1 = pixels(field.rect.top() + measurer.lineHeight(field.font));
        int inkInside = 0;
        int inkBeyond = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = pixels(field.rect.left()) + 2; x < pixels(field.rect.left() + field.rect.width()) - 2; ++x)
                inkInside += qGray(image.pixel(x, y)) < 128;
            for (int x = pixels(field.rect.left() + field.rect.width()) + 2; x < pixels(100000 + 6350) - 2; ++x)
                inkBeyond += qGray(image.pixel(x, y)) < 128;
        }
        EXPECT_GT(inkInside, 100);
        EXPECT_EQ(inkBeyond, 0) << "the text runs past its box";
    };
    QImage preview(int(page.width * 100 / 25400.0) + 1, int(page.height * 100 / 25400.0) + 1, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        paintPage(page, painter, QRectF(0, 0, page.width * 100 / 25400.0, page.height * 100 / 25400.0));
    }
    {
        SCOPED_TRACE("preview");
        expectCutAtItsBox(preview);
    }

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QProcess render;
    render.start(pdftoppm, {"-r", "100", "-gray", "-f", "1", "-l", "1", "-singlefile", "-png", file,
                            dir.filePath("long")});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage image(dir.filePath("long.png"));
    ASSERT_FALSE(image.isNull());
    SCOPED_TRACE("pdf");
    expectCutAtItsBox(image);
}

TEST(PdfDevice, AHundredThousandRowsMakeOneSoundFile)
{
    QTemporaryDir dir;
    ListFixture f;
    f.addRows(100000);
    const QString file = dir.filePath("large.pdf");
    pdfdevice::write(*f.engine, file);
    const auto text = pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = text->split('\f', Qt::SkipEmptyParts);
    EXPECT_EQ(pages.size(), f.engine->pageCount());
    EXPECT_TRUE(pages.last().contains("Row 100000"));
    EXPECT_TRUE(pages.last().contains("5.000.050.000,00")) << "the total of 1 to 100,000";
}

// Nothing half-written: a path that cannot be a file leaves no file behind.
TEST(PdfDevice, APathThatCannotBeWrittenLeavesNothing)
{
    QTemporaryDir dir;
    ListFixture f;
    f.addRows(3);
    QFile blocker(dir.filePath("plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    for (const QString &file : {dir.filePath("plain-file/list.pdf"), dir.filePath("no/such/folder/list.pdf"),
                                QString()}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_THROW(pdfdevice::write(*f.engine, file), std::runtime_error);
        if (!file.isEmpty()) {
            EXPECT_FALSE(QFile::exists(file));
        }
    }
    EXPECT_EQ(readAll(dir.filePath("plain-file")), "not a folder");
}

} // namespace

// Page operators are written digit by digit into the page's buffer: the numbers must read
// back as PDF numbers, whatever the locale.
TEST(PdfSyntax, numbersAndCodesAreWrittenAsPdfReadsThem)
{
    const std::pair<double, const char *> numbers[] = {
        {0, "0"},         {1.5, "1.5"},           {-0.25, "-0.25"},    {12.3456, "12.346"},
        {-0.0004, "0"},   {841.89, "841.89"},     {0.007, "0.007"},    {-1234567.1, "-1234567.1"},
        {100, "100"},     {0.1 + 0.2, "0.3"},     {0.99951, "1"},      {-0.5, "-0.5"},
        {10.01, "10.01"}, {-2000.0001, "-2000"},
    };
    for (const auto &[value, text] : numbers) {
        std::string out = "x";
        pdf::appendNumber(out, value);
        EXPECT_EQ(out, std::string("x") + text) << value;
    }
    std::string integers;
    for (const int64_t value : {int64_t(0), int64_t(-7), int64_t(1) << 40, std::numeric_limits<int64_t>::min()}) {
        pdf::appendInteger(integers, value);
        integers += ' ';
    }
    EXPECT_EQ(integers, "0 -7 1099511627776 -9223372036854775808 ");
    std::string codes;
    for (const uint32_t code : {0x0u, 0xE7u, 0x25B6u, 0xFFFFu})
        pdf::appendHex4(codes, code);
    EXPECT_EQ(codes, "000000E725B6FFFF");
}
