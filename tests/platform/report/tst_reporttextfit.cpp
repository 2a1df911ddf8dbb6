#include "pdftext.h"
#include "reportfixture.h"

#include "layout/page.h"
#include "layout/textmeasurer.h"
#include "render/pagepainter.h"
#include "render/pdfdevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace korax::report;
using namespace korax::report::test;

namespace {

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
        ASSERT_GE(f.engine->pageCount(), 20);
    }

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
    for (int page : {9, 12, 20}) {
        SCOPED_TRACE(page);
        const TextItem &number = only(page, "ppSystemVariable6");
        EXPECT_EQ(number.text, QString::number(page));
        EXPECT_EQ(number.rect.width(), measurer.width(number.font, number.text));
        EXPECT_EQ(number.rect.right(), kMargin + kPageNoLeft + kPageNoWidth - 1) << "keeps its right edge";
    }
    const TextItem &software = only(12, "ppLabel28");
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
    const QString footer = pages[11].trimmed().split('\n').last();
    EXPECT_TRUE(footer.contains(QRegularExpression("Página:\\s+12$"))) << footer.toStdString();
    EXPECT_TRUE(footer.contains("VELDRANE Software")) << footer.toStdString();

    // Where the PDF puts the words is where the layout measured them.
    const auto words = pdfWords(file, 12);
    ASSERT_TRUE(words.has_value());
    const auto toPoints = [](double microns) { return microns * 72.0 / 25400.0; };
    const TextItem &software = only(12, "ppLabel28");
    const TextItem &number = only(12, "ppSystemVariable6");
    bool sawSoftware = false;
    bool sawNumber = false;
    for (const PdfWord &w : *words) {
        if (w.text == "Software") {
            sawSoftware = true;
            EXPECT_NEAR(w.box.right(), toPoints(software.rect.left() + software.rect.width()), 0.5);
        } else if (w.text == "VELDRANE") {
            EXPECT_NEAR(w.box.left(), toPoints(software.rect.left()), 0.5);
        } else if (w.text == "12" && w.box.left() > toPoints(200000)) {
            sawNumber = true;
            EXPECT_NEAR(w.box.left(), toPoints(number.rect.left()), 0.5);
            EXPECT_NEAR(w.box.right(), toPoints(number.rect.left() + number.rect.width()), 0.5);
        }
    }
    EXPECT_TRUE(sawSoftware);
    EXPECT_TRUE(sawNumber);
}

// Records where the texts of a painted page go, in device pixels.
class RecordingEngine : public QPaintEngine
{
public:
    struct Drawn
    {
        double x;
        double width;
        QString text;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QTransform t = state->transform();
        drawn.push_back({t.map(p).x(), item.width() * t.m11(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<Drawn> drawn;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 3000;
        case PdmHeight: return 3000;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 96; // dots per inch, millimetres are not asked for
        }
    }
};

// The preview draws every text of a page at the place and width the layout measured, at
// every zoom the preview offers (10 % to 150 % and page width on usual screens): texts
// stay inside their boxes and nothing is cut, as on paper.
TEST_F(TextFitTest, ThePreviewDrawsTextsAsTheLayoutMeasuredThemAtEveryZoom)
{
    const Page &page = *f.engine->page(12);
    std::vector<double> scales;
    for (int percent : {10, 25, 50, 75, 100, 150})
        scales.push_back(percent / 100.0 * 96 / 25400.0);
    for (int viewport : {900, 1217, 1280, 1900})
        scales.push_back((viewport - 60) / double(page.width));

    for (double scale : scales) {
        SCOPED_TRACE(scale);
        RecordingDevice device;
        {
            QPainter painter(&device);
            const QRectF target(30.5, 30.25, page.width * scale, page.height * scale);
            paintPage(page, painter, target);
        }
        int matched = 0;
        for (const RecordingEngine::Drawn &d : device.engine.drawn) {
            for (const TextItem *item : page.texts()) {
                if (item->text != d.text)
                    continue;
                const double left = (d.x - 30.5) / scale;
                const double width = d.width / scale;
                const double measured = measurer.width(item->font, item->text);
                if (std::abs(left - item->rect.left()) > 2000 && item->alignment == Qt::AlignLeft)
                    continue; // the same text in another place
                ++matched;
                EXPECT_NEAR(width, measured, 0.002 * measured + 2) << d.text.toStdString();
                EXPECT_GE(left, item->rect.left() - 2) << d.text.toStdString();
                EXPECT_LE(left + width, item->rect.left() + item->rect.width() + 2) << d.text.toStdString();
                break;
            }
        }
        const std::vector<const TextItem *> all = page.texts();
        const auto shown = std::count_if(all.begin(), all.end(),
                                         [](const TextItem *t) { return !t->text.isEmpty(); });
        EXPECT_EQ(matched, int(shown)) << "every text was drawn whole";
    }
}

} // namespace
