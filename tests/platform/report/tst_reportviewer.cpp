#include "pdftext.h"
#include "reportfixture.h"

#include "printdialogaction.h"
#include "viewer/reportviewer.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace korax::report;
using namespace korax::report::test;

namespace {

struct ViewerFixture : ListFixture
{
    explicit ViewerFixture(int rows = 150)
    {
        addRows(rows);
        viewer.resize(800, 600);
        viewer.setReport(&report);
        viewer.show();
    }
    ReportViewer viewer;
};

} // namespace

TEST(ReportViewer, NavigatesPagesAndSignalsEachChange)
{
    ViewerFixture f;
    QSignalSpy changed(&f.viewer, &ReportViewer::pageChanged);
    EXPECT_EQ(f.viewer.absolutePageNo(), 1);
    EXPECT_EQ(f.viewer.statusText(), "Página 1");

    f.viewer.nextPage();
    EXPECT_EQ(f.viewer.absolutePageNo(), 2);
    f.viewer.priorPage();
    f.viewer.priorPage(); // stays on page 1, no change
    EXPECT_EQ(f.viewer.absolutePageNo(), 1);
    EXPECT_EQ(changed.count(), 2);

    f.viewer.lastPage();
    const int last = f.viewer.engine()->pageCount();
    EXPECT_EQ(f.viewer.absolutePageNo(), last);
    EXPECT_EQ(f.viewer.statusText(), QString("Página %1 de %1").arg(last));
    f.viewer.gotoPage(99);
    EXPECT_EQ(f.viewer.absolutePageNo(), last);
    f.viewer.gotoPage(2);
    EXPECT_EQ(f.viewer.absolutePageNo(), 2);
    f.viewer.firstPage();
    EXPECT_EQ(f.viewer.absolutePageNo(), 1);
    EXPECT_EQ(changed.count(), 5);
}

TEST(ReportViewer, TellsThePageTotalOnceTheRestIsLaidOutBetweenEvents)
{
    ViewerFixture f(600);
    // The first page is shown before the rest is laid out.
    EXPECT_EQ(f.viewer.statusText(), "Página 1");
    EXPECT_FALSE(f.viewer.engine()->isComplete());
    QTRY_VERIFY_WITH_TIMEOUT(f.viewer.engine()->isComplete(), 20000);
    const int total = f.viewer.engine()->generatedPageCount();
    EXPECT_GT(total, 5);
    EXPECT_EQ(f.viewer.absolutePageNo(), 1);
    EXPECT_EQ(f.viewer.statusText(), QString("Página 1 de %1").arg(total));
}

TEST(ReportViewer, AFailureOfTheBackgroundLayoutReachesItsHandlerAndLeavesNoTotal)
{
    ListFixture list;
    list.addRows(600);
    int details = 0;
    list.report.detail.beforePrint = [&] {
        if (++details == 300)
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    };
    ReportViewer viewer;
    viewer.resize(800, 600);
    QStringList failures;
    viewer.setBackgroundErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            failures << e.what();
        }
    });
    viewer.setReport(&list.report);
    viewer.show();
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 20000);
    EXPECT_EQ(failures.first(), "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(viewer.statusText(), "Página 1");

    // Without a handler the failure surfaces when the next page is asked for.
    ListFixture again;
    again.addRows(600);
    details = 0;
    again.report.detail.beforePrint = list.report.detail.beforePrint;
    ReportViewer plain;
    plain.resize(800, 600);
    plain.setReport(&again.report);
    QTest::qWait(500);
    EXPECT_THROW(plain.nextPage(), std::runtime_error);
}

TEST(ReportViewer, ZoomSizesThePageAndTheScrollRanges)
{
    ViewerFixture f;
    const QSize area = f.viewer.viewport()->size();
    const double width = f.report.page.paperWidth;
    const double height = f.report.page.paperHeight;

    f.viewer.setZoomMode(ZoomMode::PageWidth);
    EXPECT_NEAR(f.viewer.scale() * width, area.width() - 2 * ReportViewer::pageMargin, 1.0);
    EXPECT_EQ(f.viewer.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(f.viewer.verticalScrollBar()->maximum(), 0);

    f.viewer.setZoomMode(ZoomMode::WholePage);
    EXPECT_LE(f.viewer.scale() * height, area.height() - 2 * ReportViewer::pageMargin + 1);
    EXPECT_EQ(f.viewer.verticalScrollBar()->maximum(), 0);

    f.viewer.setZoomPercentage(150);
    EXPECT_EQ(f.viewer.zoomMode(), ZoomMode::Percentage);
    EXPECT_NEAR(f.viewer.scale(), 1.5 * f.viewer.logicalDpiX() / 25400.0, 1e-9);
    EXPECT_GT(f.viewer.horizontalScrollBar()->maximum(), 0);
    const int pageHeight = int(height * f.viewer.scale());
    EXPECT_EQ(f.viewer.verticalScrollBar()->maximum(),
              pageHeight + 2 * ReportViewer::pageMargin - f.viewer.viewport()->height());
}

TEST(ReportViewer, KeysScrollTheShownPage)
{
    ViewerFixture f;
    f.viewer.setZoomPercentage(150);
    QScrollBar *bar = f.viewer.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    QTest::keyClick(&f.viewer, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->singleStep());
    QTest::keyClick(&f.viewer, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->singleStep() + bar->pageStep());
    QTest::keyClick(&f.viewer, Qt::Key_Up);
    EXPECT_EQ(bar->value(), bar->pageStep());
}

TEST(ReportViewer, PaintsThePageOnScreen)
{
    ViewerFixture f(3);
    f.viewer.setZoomMode(ZoomMode::WholePage);
    const QImage shot = f.viewer.viewport()->grab().toImage();
    // The page is white on the darker background, with dark text pixels on it.
    const QPoint centre(shot.width() / 2, ReportViewer::pageMargin + 2);
    EXPECT_EQ(shot.pixelColor(centre), f.viewer.palette().color(QPalette::Base));
    EXPECT_NE(shot.pixelColor(2, 2), f.viewer.palette().color(QPalette::Base));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}

TEST(ReportViewer, RegenerateLaysTheReportOutAgain)
{
    ViewerFixture f(3);
    f.data.clearRows();
    f.addRows(150);
    f.viewer.regenerate();
    EXPECT_EQ(f.viewer.absolutePageNo(), 1);
    EXPECT_GT(f.viewer.engine()->pageCount(), 1);
}

TEST(ReportViewer, PrintGoesThroughThePrintDialog)
{
    QTemporaryDir dir;
    ViewerFixture f(150);
    f.report.allowPrintToFile = true;
    f.report.textFileName = dir.filePath("printed.pdf");

    onPrintDialog([](PrintDialog *dialog) {
        EXPECT_TRUE(dialog->findChild<QCheckBox *>("cbPrintToFile")->isVisibleTo(dialog));
        EXPECT_TRUE(dialog->findChild<QRadioButton *>("rbRange")->isVisibleTo(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(f.viewer.print());
    EXPECT_FALSE(QFile::exists(f.report.textFileName));

    // Print to file offers the report's file and writes it with the PDF device.
    onPrintDialog([&f](PrintDialog *dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit *>("edtFileName")->text(), f.report.textFileName);
        auto *toFile = dialog->findChild<QCheckBox *>("cbPrintToFile");
        toFile->setChecked(true);
        QTest::keyClick(toFile, Qt::Key_Return);
    });
    EXPECT_TRUE(f.viewer.print());
    EXPECT_TRUE(QFile::exists(f.report.textFileName));
    expectValidPdf(f.report.textFileName);
}

// Characters the font lacks show as its empty box on screen too, and the preview says
// so once a report, however often its pages are painted.
TEST(ReportViewer, AMissingGlyphWarnsOncePerReportShown)
{
    WarningCatcher warnings;
    ViewerFixture f(0);
    f.data.addRow({"G", QString::fromUtf8("Frango \u4E2D peito"), 1.0, QVariant()});
    f.data.addRow({"G", QString::fromUtf8("Asa \u4E2D"), 2.0, QVariant()});
    f.viewer.setReport(&f.report);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.viewer));
    for (int zoom : {100, 50, 200}) {
        f.viewer.setZoomPercentage(zoom);
        f.viewer.viewport()->grab();
    }
    ASSERT_EQ(warnings.messages().size(), 1) << warnings.messages().join('\n').toStdString();
    EXPECT_TRUE(warnings.messages()[0].contains("U+4E2D")) << warnings.messages()[0].toStdString();
    EXPECT_TRUE(warnings.messages()[0].contains("preview"));

    f.viewer.setReport(&f.report);
    f.viewer.viewport()->grab();
    EXPECT_EQ(warnings.messages().size(), 2) << "shown again, told again";
}
