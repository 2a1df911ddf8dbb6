/*
 * Checks that the text widths measured at layout are the widths that get drawn, in the PDF and in
 * the preview. SetUp builds a long landscape list whose footer texts are too wide for their
 * designed boxes. The tests then compare the laid-out TextItem boxes with TextMeasurer, with the
 * word boxes read from the PDF, and with the pixels that paintPage leaves in an image. Layout
 * values are microns, turned into points or pixels just before a comparison.
 */
#include "pdftext.h"
#include "reportfixture.h"

#include "layout/page.h"
#include "layout/textmeasurer.h"
#include "render/pagepainter.h"
#include "render/pdfdevice.h"

#include "font/fontface.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace korax::report;
using namespace korax::report::test;

namespace {

// Element positions count from the left margin and laid-out boxes from the paper's edge, so the
// tests add kMargin: the page number box starts at 6350 + 280723 = 287073.
constexpr Micron kMargin = 6350;
constexpr Micron kFooterTop = 529;
constexpr Micron kPageNoLeft = 280723;
constexpr Micron kPageNoWidth = 1852;

// A landscape list of twenty-odd pages with the summary's page footer: "VELDRANE Software"
// in a box narrower than its text, "Página:" and a right-aligned page number in a box
// one digit wide.
class TextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.report.page = PageSetup{"A4", Orientation::Landscape, 296863, 210079, kMargin, kMargin, kMargin, 8890};
        ReportFont font;
        font.pointSize = 9;
        Band &footer = f.report.pageFooter;
        // The fixture's own footer elements go, which leaves the three texts below as the footer
        // line that the PDF test reads.
        footer.elements.clear();
        Label software;
        software.name = "ppLabel28";
        software.text = "VELDRANE Software";
        software.left = 0;
        software.top = kFooterTop;
        software.width = 29422;
        software.font = font;
        footer.add(software);
        Label pagina;
        pagina.name = "ppLabel30";
        pagina.text = "Página:";
        pagina.left = 264584;
        pagina.top = kFooterTop;
        pagina.width = 10837;
        pagina.font = font;
        footer.add(pagina);
        SystemVariable pageNo;
        pageNo.name = "ppSystemVariable6";
        pageNo.kind = SystemVariableKind::PageNumber;
        pageNo.left = kPageNoLeft;
        pageNo.top = kFooterTop;
        pageNo.width = kPageNoWidth;
        pageNo.font = font;
        pageNo.alignment = Qt::AlignRight;
        footer.add(pageNo);
        f.addRows(700, 1234.5);
        // A fatal failure in SetUp keeps the test body from running, so the tests can ask for
        // pages 12 and 20 without checking again.
        ASSERT_GE(f.engine->pageCount(), 20);
    }

    // Fetches the single text with this element name on a page. The list holds pointers, so the
    // returned reference is to the item in the engine's page and outlives the local list.
    const TextItem &only(int page, const QString &element)
    {
        const auto texts = f.engine->page(page)->texts(element);
        EXPECT_EQ(texts.size(), 1u) << element.toStdString();
        return *texts.at(0);
    }

    ListFixture f;
    TextMeasurer measurer;
};

TEST_F(TextFitTest, PageNumbersAndLabelsTakeTheWidthOfTheirText)
{
    // Page 9 has a number that suits the one-digit box; 12 and 20 need a second digit and so must
    // widen it.
    for (int page : {9, 12, 20}) {
        SCOPED_TRACE(page);
        const TextItem &number = only(page, "ppSystemVariable6");
        EXPECT_EQ(number.text, QString::number(page));
        EXPECT_EQ(number.rect.width(), measurer.width(number.font, number.text));
        // QRect::right() is left + width - 1, hence the -1: 6350 + 280723 + 1852 - 1 = 288924. A
        // right-aligned text that needs more room grows to the left.
        EXPECT_EQ(number.rect.right(), kMargin + kPageNoLeft + kPageNoWidth - 1) << "keeps its right edge";
    }
    const TextItem &software = only(12, "ppLabel28");
    // A left-aligned text keeps its left edge and grows to the right, the mirror of the page
    // number above.
    EXPECT_EQ(software.rect.left(), kMargin);
    EXPECT_GT(software.rect.width(), 29422) << "its text needs more than the designed box";
    EXPECT_EQ(software.rect.width(), measurer.width(software.font, "VELDRANE Software"));
}

TEST_F(TextFitTest, ThePdfShowsEveryPageNumberAndLabelWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("twenty.pdf");
    pdfdevice::write(*f.engine, file);
    const auto text = pdfText(file);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = text->split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), f.engine->pageCount());
    // Index 11 is page 12. Trimming removes the blank lines at the end, so the last line left is
    // the footer.
    const QString footer = pages[11].trimmed().split('\n').last();
    // The $ demands that the line ends in the full number; with its second digit cut off, the line
    // would end in 1 and fail.
    EXPECT_TRUE(footer.contains(QRegularExpression("Página:\\s+12$"))) << footer.toStdString();
    EXPECT_TRUE(footer.contains("VELDRANE Software")) << footer.toStdString();

    // Where the PDF puts the words is where the layout measured them.
    const auto words = pdfWords(file, 12);
    ASSERT_TRUE(words.has_value());
    // For example, the 6350 micron margin is 6350 * 72 / 25400 = 18 points.
    const auto toPoints = [](double microns) { return microns * 72.0 / 25400.0; };
    const TextItem &software = only(12, "ppLabel28");
    const TextItem &number = only(12, "ppSystemVariable6");
    bool sawSoftware = false;
    bool sawNumber = false;
    for (const PdfWord &w : *words) {
        // The PDF reader splits the label at its space, so the right edge is checked on "Software"
        // and the left edge on "VELDRANE".
        if (w.text == "Software") {
            sawSoftware = true;
            EXPECT_NEAR(w.box.right(), toPoints(software.rect.left() + software.rect.width()), 0.5);
        } else if (w.text == "VELDRANE") {
            EXPECT_NEAR(w.box.left(), toPoints(software.rect.left()), 0.5);
        } else if (w.text == "12" && w.box.left() > toPoints(200000)) {
            // A "12" can also occur among the list's rows. The limit of 200000 microns is about
            // 567 points, while the page number box is designed at about 814, so just the footer's
            // number passes.
            sawNumber = true;
            EXPECT_NEAR(w.box.left(), toPoints(number.rect.left()), 0.5);
            EXPECT_NEAR(w.box.right(), toPoints(number.rect.left() + number.rect.width()), 0.5);
        }
    }
    // The comparisons above run only for words that were found; without these flags a PDF lacking
    // the words would pass.
    EXPECT_TRUE(sawSoftware);
    EXPECT_TRUE(sawNumber);
}

// The preview draws every text of a page at the place and width the layout measured, at
// every zoom the preview offers (10 % to 150 % and page width on usual screens): the ink
// of each text starts at its box, runs to the measured width, stays inside the box, and
// nothing is cut, as on paper.
TEST_F(TextFitTest, ThePreviewDrawsTextsAsTheLayoutMeasuredThemAtEveryZoom)
{
    // This is a copy, since items are erased from it next and the engine's page has to stay whole.
    Page page = *f.engine->page(12);
    // Texts only: the rules would count as ink outside the text boxes.
    std::erase_if(page.items, [](const Primitive &p) { return !std::holds_alternative<TextItem>(p); });
    // A scale is pixels per micron. At 100 % and 96 dots per inch it is 96 / 25400, which makes
    // the 296863 micron page about 1122 pixels wide; for page width, a viewport of 900 leaves 840
    // pixels for the page.
    std::vector<double> scales;
    for (int percent : {10, 25, 50, 75, 100, 150})
        scales.push_back(percent / 100.0 * 96 / 25400.0);
    for (int viewport : {900, 1217, 1280, 1900})
        scales.push_back((viewport - 60) / double(page.width));

    for (double scale : scales) {
        SCOPED_TRACE(scale);
        // The fractional origin puts edges between pixels, as can happen on screen. The 62 extra
        // pixels leave a blank border of about 30 on each side, where ink running off the page
        // would be seen.
        const QPointF origin(30.5, 30.25);
        QImage image(int(page.width * scale + 62), int(page.height * scale + 62), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the image's pixels are read.
            QPainter painter(&image);
            paintPage(page, painter, QRectF(origin, QSizeF(page.width * scale, page.height * scale)));
        }
        // Smoothed glyphs at low zoom are only faintly grey, so anything slightly darker than
        // white counts as ink.
        const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 250; };
        // A mask of the same size: the loop below marks each pixel inside a text box, and ink
        // where the mask is still 0 is stray.
        QImage covered(image.size(), QImage::Format_Grayscale8);
        covered.fill(0);
        int checked = 0;
        for (const TextItem *item : page.texts()) {
            if (item->text.isEmpty())
                continue;
            const double lineHeight = measurer.lineHeight(item->font);
            const double measured = measurer.width(item->font, item->text);
            const double left = origin.x() + item->rect.left() * scale;
            const double right = origin.x() + (item->rect.left() + item->rect.width()) * scale;
            const double top = origin.y() + item->rect.top() * scale;
            const double bottom = origin.y() + (item->rect.top() + lineHeight) * scale;
            // The box is rounded outwards and widened by one pixel for smoothed edges. At 100 %
            // the left margin is 24 pixels, so a text there starts at 54.5 and its box at 53.
            const QRect box(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                            QPoint(int(std::ceil(right)) + 1, int(std::ceil(bottom)) + 1));
            // These start values survive if no pixel has ink, which is how a text that was not
            // drawn is recognised below.
            int first = INT_MAX;
            int last = INT_MIN;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    covered.setPixel(x, y, 255);
                    if (ink(x, y)) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
                }
            }
            // A glyph's side bearings leave up to a fifth of an em blank at either end.
            const double slack = std::max(2.0, 0.25 * FontFace::emMicrons(item->font) * scale);
            // Right-aligned text is placed back from its right edge by the measured width, so it
            // is compared there even if its box were wider than the text.
            const double start = (item->alignment & Qt::AlignRight) ? right - measured * scale : left;
            if (first == INT_MAX) {
                ADD_FAILURE() << "no ink for " << item->text.toStdString();
                continue;
            }
            ++checked;
            // For 9 points the em is 3175 microns, 12 pixels at 100 %, which allows 3 pixels of
            // slack; at 10 % a quarter em is just 0.3 pixel and the minimum of 2 applies.
            EXPECT_NEAR(first, start, slack) << item->text.toStdString();
            EXPECT_NEAR(last, start + measured * scale, slack) << item->text.toStdString();
        }
        // Makes sure that a full page of texts was compared; a nearly empty page would otherwise
        // pass.
        EXPECT_GT(checked, 60);
        int stray = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                stray += ink(x, y) && qGray(covered.pixel(x, y)) == 0;
        }
        EXPECT_EQ(stray, 0) << "ink outside every text box";
    }
}

} // namespace
