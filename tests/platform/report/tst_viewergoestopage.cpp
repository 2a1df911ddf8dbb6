#include "reportfixture.h"

#include "viewer/reportviewer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korax::report;
using namespace korax::report::test;

namespace {

constexpr int kRows = 12000;

// A list slow enough that laying all of it out takes many of the viewer's slices: each
// detail spends a moment, as a detail that reads its own rows from the server does.
struct SlowList : ListFixture
{
    SlowList()
    {
        addRows(kRows);
        report.detail.beforePrint = [] {
            QElapsedTimer spent;
            spent.start();
            while (spent.nsecsElapsed() < 40000) {
            }
        };
    }
};

// The slow list on show in a viewer, on its first page.
struct SlowViewer : SlowList
{
    SlowViewer()
    {
        viewer.resize(800, 600);
        viewer.setReport(&report);
        viewer.show();
    }
    ReportViewer viewer;
};

int pagesOfTheList()
{
    ListFixture f;
    f.addRows(kRows);
    return f.engine->pageCount();
}

// The pages "Página N de …" counted on the way, in order.
std::vector<int> pagesCounted(const QSignalSpy &statuses)
{
    std::vector<int> counted;
    for (const QList<QVariant> &signal : statuses) {
        const QString text = signal.at(0).toString();
        if (text.endsWith(QString::fromUtf8(" de …")))
            counted.push_back(text.section(' ', 1, 1).toInt());
    }
    return counted;
}

} // namespace

TEST(ViewerGoesToPage, TheLastPageInSlicesWithTheEventLoopRunningBetweenThem)
{
    const int total = pagesOfTheList();
    SlowViewer f;
    ReportViewer &viewer = f.viewer;
    QSignalSpy statuses(&viewer, &ReportViewer::statusChanged);
    QSignalSpy changes(&viewer, &ReportViewer::pageChanged);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks += viewer.isSeeking(); });
    ticker.start(1);

    viewer.lastPage();
    // Back at once, still on the first page, with the count under way.
    EXPECT_TRUE(viewer.isSeeking());
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(changes.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isSeeking(), 120000);

    EXPECT_EQ(viewer.absolutePageNo(), total);
    EXPECT_EQ(viewer.engine()->generatedPageCount(), total);
    EXPECT_EQ(viewer.statusText(), QString("Página %1 de %1").arg(total));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_GT(ticks, 2) << "the event loop ran while the pages were laid out";
    const std::vector<int> counted = pagesCounted(statuses);
    ASSERT_GT(counted.size(), 2u);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_LT(counted.front(), counted.back());
    EXPECT_LT(counted.back(), total);
    ASSERT_NE(viewer.currentPage(), nullptr);
    EXPECT_EQ(viewer.currentPage()->number, total);
    EXPECT_FALSE(viewer.currentPage()->texts("total").empty()) << "the summary ends the last page";
}

TEST(ViewerGoesToPage, EscStopsOnTheFurthestPageReachedAndNothingMoreIsLaidOut)
{
    const int total = pagesOfTheList();
    SlowViewer f;
    ReportViewer &viewer = f.viewer;
    QSignalSpy statuses(&viewer, &ReportViewer::statusChanged);

    viewer.gotoPage(total - 1);
    ASSERT_TRUE(viewer.isSeeking());
    QTRY_VERIFY_WITH_TIMEOUT(pagesCounted(statuses).size() >= 2, 60000);
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isSeeking());
    const int reached = viewer.engine()->generatedPageCount();
    EXPECT_GT(reached, 1);
    EXPECT_LT(reached, total - 1);
    EXPECT_EQ(viewer.absolutePageNo(), reached);
    EXPECT_EQ(viewer.statusText(), QString("Página %1").arg(reached));
    ASSERT_NE(viewer.currentPage(), nullptr);
    EXPECT_EQ(viewer.currentPage()->number, reached);
    QTest::qWait(300);
    EXPECT_EQ(viewer.engine()->generatedPageCount(), reached) << "Esc stopped the layout";

    // Asked again, it goes on from there and reaches the page.
    viewer.gotoPage(total - 1);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isSeeking(), 120000);
    EXPECT_EQ(viewer.absolutePageNo(), total - 1);
    // With nothing under way there is nothing to stop: Esc is left to the window.
    EXPECT_FALSE(viewer.stopLayout());
}

TEST(ViewerGoesToPage, LettingGoOfTheReportStopsTheWay)
{
    SlowList f;
    auto viewer = std::make_unique<ReportViewer>();
    viewer->resize(800, 600);
    viewer->setReport(&f.report);
    viewer->show();
    viewer->lastPage();
    ASSERT_TRUE(viewer->isSeeking());
    viewer->setReport(nullptr);
    EXPECT_FALSE(viewer->isSeeking());
    EXPECT_EQ(viewer->engine(), nullptr);
    const int visited = f.data.recordNo();
    QTest::qWait(200);
    EXPECT_EQ(f.data.recordNo(), visited) << "no layout after the report was let go of";

    // Closed while under way: the viewer goes with nothing left to run.
    viewer->setReport(&f.report);
    viewer->lastPage();
    ASSERT_TRUE(viewer->isSeeking());
    viewer.reset();
    QTest::qWait(100);
}

TEST(ViewerGoesToPage, ThePageOnShowStaysWhileTheRestIsLaidOutAndOthersAreLaidOutAgain)
{
    ListFixture f;
    f.addRows(3000);
    // Row 1 fails when it is laid out a second time: the first page laid out again.
    int firstRowLaidOut = 0;
    f.report.detail.beforePrint = [&] {
        if (f.report.pipeline->recordNo() == 0 && ++firstRowLaidOut == 2)
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    };
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&f.report);
    viewer.show();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.engine()->isComplete(), 60000);
    const int total = viewer.engine()->generatedPageCount();
    ASSERT_GT(total, 3 * LayoutEngine::keptPages);
    EXPECT_LE(viewer.engine()->keptPageCount(), LayoutEngine::keptPages);
    ASSERT_NE(viewer.currentPage(), nullptr);
    EXPECT_EQ(viewer.currentPage()->number, 1);
    ASSERT_FALSE(viewer.currentPage()->texts("name").empty());
    EXPECT_EQ(viewer.currentPage()->texts("name").front()->text, "Row 1");
    // Painted from the page held, with nothing laid out.
    const QImage shot = viewer.viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(firstRowLaidOut, 1);

    const int perPage = detailsPerPage(f.report, ListFixture::detailHeight, true);
    viewer.gotoPage(2);
    ASSERT_EQ(viewer.currentPage()->number, 2);
    EXPECT_EQ(viewer.currentPage()->texts("name").front()->text, QString("Row %1").arg(perPage + 1));
    EXPECT_EQ(viewer.statusText(), QString("Página 2 de %1").arg(total));

    // Laid out again when asked for, a failure reaches the one who asked.
    EXPECT_THROW(viewer.firstPage(), std::runtime_error);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
}

TEST(ViewerGoesToPage, AFailureOnTheWayEndsItAndReachesTheCaller)
{
    ListFixture f;
    f.addRows(kRows);
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&f.report);
    int details = 0;
    f.report.detail.beforePrint = [&] {
        if (++details == 300)
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    };
    EXPECT_THROW(viewer.lastPage(), std::runtime_error);
    EXPECT_FALSE(viewer.isSeeking());
    EXPECT_FALSE(viewer.stopLayout());
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.statusText(), "Página 1");
}

TEST(ViewerGoesToPage, AReportThatPrintsItsPageTotalOpensWithoutWaitingForIt)
{
    SlowList f;
    addPageOfCount(f);
    const int total = pagesOfTheList();

    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "laid out");
        ReportViewer viewer;
        viewer.resize(800, 600);
        viewer.setReport(&f.report);
        viewer.show();
        // Its first page needs the total: the viewer is back at once, laying out towards it.
        EXPECT_TRUE(viewer.isSeeking());
        EXPECT_EQ(viewer.currentPage(), nullptr);
        if (stop) {
            QTest::qWait(100);
            QTest::keyClick(&viewer, Qt::Key_Escape);
            EXPECT_FALSE(viewer.isSeeking());
            EXPECT_FALSE(viewer.engine()->isComplete()) << "Esc does not lay the rest out at once";
            EXPECT_EQ(viewer.currentPage(), nullptr);
            EXPECT_EQ(viewer.statusText(), QString());
            continue;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isSeeking(), 120000);
        ASSERT_NE(viewer.currentPage(), nullptr);
        EXPECT_EQ(viewer.currentPage()->number, 1);
        ASSERT_EQ(viewer.currentPage()->texts("of").size(), 1u);
        EXPECT_EQ(viewer.currentPage()->texts("of")[0]->text, QString("1 de %1").arg(total));
        EXPECT_EQ(viewer.statusText(), QString("Página 1 de %1").arg(total));
    }
}
