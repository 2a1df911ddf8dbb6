// The inventory summary (the report window's InventorySummary, without a window) written
// to PDF, against the bare summary statement, on generated plants of 1,000, 10,000 and
// (full run) 100,000 products x 100 boxes, every product in the counted inventory. Each
// time is the median of five runs in CPU time, taken in rounds of one run of each kind.
// Growth from 1,000 to 10,000 products is told against the statement's own growth. The
// counted inventory timed is the one still counting, whose label list prints few labels;
// the finished one, which prints every label read, is timed beside it for information. On
// the largest plant: the peak memory of the labelled PDF, and the preview's longest
// stall (wall time between two turns of the event loop) on its way to the last page.
//
//   bench_inventory_summary [--quick] [--data-root DIR] [--seed N]
//   (--peak-memory N: the child run that measures the memory of one labelled PDF)
//
// Prints "NAME: VALUE (goal GOAL)" lines. The generated servers are kept under the data root
// (default: $KORAX_BENCH_CACHE, else /tmp/korax-bench-data) and shared with
// bench_summary_query (same names, users and sizes), so later runs start at once.

#include "runtimedir.h"
#include "generatedserver.h"
#include "procstatus.h"

#include "U_Datamodule_Library.h"
#include "InventorySummary.h"
#include "application.h"
#include "layout/layoutengine.h"
#include "render/pagepainter.h"
#include "viewer/reportviewer.h"
#include "modulesettings.h"
#include "moduleconventions.h"

#include <korax/db/field.h>
#include <korax/db/query.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <vector>
#include <stdexcept>

using bench::kPassword;
using bench::kRolePassword;
using bench::kUser;

namespace {

constexpr int kBoxesPerProduct = 100;

struct Options
{
    bool quick = false;
    QString dataRoot;
    unsigned long long seed = 1;
};

// CPU time of this thread: the work is single-threaded, and a shared machine's other
// programs do not count against us as they would in wall time.
double now()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template<typename Work>
double timed(Work work)
{
    const double start = now();
    work();
    return now() - start;
}


QString dataDirFor(const Options &options, int products)
{
    return bench::summaryServer(options.dataRoot, products, kBoxesPerProduct, options.seed);
}

constexpr int kRuns = 5;

// Timings of several kinds of work taken in rounds, one of each kind per round, so that
// a machine that changes speed between seconds weighs on every kind alike.
class Rounds
{
public:
    // Times work, after prepare (untimed), under the kind's name.
    template<typename Prepare, typename Work>
    void time(int kind, Prepare prepare, Work work)
    {
        prepare();
        m_times[kind].push_back(timed(work));
    }
    // 0 for a kind not timed (the largest plant times two kinds only).
    double median(int kind) const
    {
        const auto found = m_times.find(kind);
        if (found == m_times.end())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

private:
    std::map<int, std::vector<double>> m_times;
};

struct Figures
{
    int products = 0;
    double query = 0;       // the bare statement: open and read every row
    double report = 0;      // the summary to PDF, without labels: open, lay out, write
    double labels = 0;      // the same with the label list
    // The finished inventory, whose label list prints every label read (the counted one
    // above is still counting, and prints few): its statement, and its summary with labels.
    double finishedQuery = 0;
    double finishedLabels = 0;
    double firstPage = 0;   // the preview's first page: laid out and painted, data open
    double wholeReport = 0; // the whole report to PDF, data open
    int pages = 0;
};

struct Session
{
    Session(const QString &dir, const QString &outDir, int size)
    {
        const auto found = bench::largestCountedInventory(dir);
        inventory = found.first;
        const auto done = bench::largestFinishedInventory(dir);
        finished = done.first;
        for (const int products : {found.second, done.second}) {
            if (products != size)
                throw std::runtime_error("the generated " + std::to_string(size) + "-product inventory holds "
                                         + std::to_string(products) + " products");
        }
        korax::data::ModuleSettings settings;
        settings.serverName = dir;
        settings.userName = kUser;
        settings.password = kPassword;
        settings.rolePassword = kRolePassword;
        dataModule = std::make_unique<TDataModule_Library>(nullptr, settings, outDir + QLatin1Char('/'));
        DataModule_Library = dataModule.get();
        summary = std::make_unique<InventorySummary>();
        summary->lookUp(inventory); // logs in; not timed
    }
    ~Session()
    {
        summary.reset();
        DataModule_Library = nullptr;
    }

    int inventory = 0;
    int finished = 0;
    std::unique_ptr<TDataModule_Library> dataModule;
    std::unique_ptr<InventorySummary> summary;
};

enum Kind { Query, Report, Labels, FirstPage, WholeReport, FinishedQuery, FinishedLabels, Kinds };

// One round of a plant's timings, one run of each kind, in a session of its own: the
// plants of both sizes take turns, so a machine that changes speed weighs on both alike.
// Each kind runs once untimed first, as a session's first run reads the server cold.
// Returns the report's page count.
// The largest plant times the statement and the PDF only.
int measureRound(const Options &options, int size, const QString &outDir, Rounds &rounds, bool all)
{
    const QString dir = dataDirFor(options, size);
    Session session(dir, outDir, size);
    InventorySummary &summary = *session.summary;
    const int inventory = session.inventory;

    korax::db::Query bare;
    bare.setDatabaseName(QStringLiteral("Data_Base"));
    bare.setSql(summary.Q_Relatorio.sql());
    volatile double sink = 0;
    const QString pdf = QDir(outDir).filePath(QStringLiteral("summary-%1.pdf").arg(size));
    QImage image(1000, 1414, QImage::Format_ARGB32_Premultiplied);
    const auto key = [size](Kind kind) { return size * int(Kinds) + int(kind); };
    for (const bool timed : {false, true}) {
        const auto time = [&](Kind kind, auto prepare, auto work) {
            if (timed) {
                rounds.time(key(kind), prepare, work);
            } else {
                prepare();
                work();
            }
        };
        const auto readAll = [&](int id) {
            bare.paramByName(QStringLiteral("ID_INVENTARIO")).setAsFloat(id);
            bare.open();
            for (; !bare.eof(); bare.next()) {
                for (int i = 0; i < bare.fieldCount(); ++i) {
                    const korax::db::Field &field = bare.field(i);
                    sink = sink + (field.dataType() == korax::db::FieldType::String ? field.asString().size()
                                                                                    : field.asFloat());
                }
            }
            bare.close();
        };
        time(Query, [] {}, [&] { readAll(inventory); });

        // As the window prints: the report's data opened, then the file written.
        summary.setListLabels(false);
        time(Report, [] {}, [&] {
            summary.open(inventory);
            summary.writePdf(pdf);
        });
        if (!all)
            continue;
        summary.setListLabels(true);
        time(Labels, [] {}, [&] {
            summary.open(inventory);
            summary.writePdf(pdf);
        });

        // The preview's first page against the whole report, both once the data is open. The
        // preview's image exists before it paints, as the window's does.
        summary.setListLabels(false);
        time(FirstPage, [&] { summary.open(inventory); image.fill(Qt::white); }, [&] {
            korax::report::LayoutEngine engine(summary.ppReport);
            const korax::report::Page *page = engine.page(1);
            QPainter painter(&image);
            korax::report::paintPage(*page, painter, QRectF(0, 0, image.width(), image.height()));
        });
        time(WholeReport, [&] { summary.open(inventory); }, [&] { summary.writePdf(pdf); });

        time(FinishedQuery, [] {}, [&] { readAll(session.finished); });
        summary.setListLabels(true);
        time(FinishedLabels, [] {}, [&] {
            summary.open(session.finished);
            summary.writePdf(pdf);
        });
    }
    summary.setListLabels(false);
    summary.open(inventory);
    korax::report::LayoutEngine engine(summary.ppReport);
    return engine.pageCount();
}

// The preview of the summary going to its last page from the first: the longest wall time
// the event loop did not turn, in ms, the call that asks for the page included.
double previewLastPageStallMs(const Options &options, int size, const QString &outDir, int pages)
{
    Session session(dataDirFor(options, size), outDir, size);
    session.summary->setListLabels(false);
    session.summary->open(session.inventory);
    korax::report::ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.setReport(&session.summary->ppReport);
    viewer.show();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    const auto turn = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, turn);
    QObject::connect(&viewer, &korax::report::ReportViewer::pageChanged, &loop, &QEventLoop::quit);
    ticker.start();
    last = clock.nsecsElapsed();
    viewer.lastPage();
    turn();
    if (viewer.isSeeking())
        loop.exec();
    turn();
    if (viewer.absolutePageNo() != pages)
        throw std::runtime_error("the preview stopped on page " + std::to_string(viewer.absolutePageNo())
                                 + " of " + std::to_string(pages));
    return double(longest) / 1e6;
}

Figures figuresOf(const Rounds &rounds, int size, int pages)
{
    const auto median = [&](Kind kind) { return rounds.median(size * int(Kinds) + int(kind)); };
    Figures f;
    f.products = size;
    f.query = median(Query);
    f.report = median(Report);
    f.labels = median(Labels);
    f.firstPage = median(FirstPage);
    f.wholeReport = median(WholeReport);
    f.finishedQuery = median(FinishedQuery);
    f.finishedLabels = median(FinishedLabels);
    f.pages = pages;
    return f;
}

// The peak memory of writing the summary with labels to PDF, in a process of its own.
double peakMemoryOfLabelsPdf(const Options &options, int size)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak-memory"), QString::number(size), QStringLiteral("--data-root"),
                 options.dataRoot, QStringLiteral("--seed"), QString::number(options.seed)});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the peak memory run failed: " + child.readAllStandardError().toStdString());
    bool ok = false;
    const double mb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error("the peak memory run printed no figure");
    return mb;
}

int peakMemoryRun(const Options &options, int size)
{
    QTemporaryDir out;
    Session session(dataDirFor(options, size), out.path(), size);
    session.summary->setListLabels(true);
    session.summary->open(session.inventory);
    session.summary->writePdf(QDir(out.path()).filePath(QStringLiteral("labels.pdf")));
    std::printf("%.3f\n", bench::peakMegabytes());
    return 0;
}

void print(const char *name, double value, const char *goal)
{
    std::printf("%s: %.3f (goal %s)\n", name, value, goal);
    std::fflush(stdout);
}

void describe(const Figures &f)
{
    std::printf("# %d inventory products, %d pages; CPU s, median of %d: query %.3f, to PDF %.3f,"
                " with labels %.3f; data open: whole report %.3f, first preview page %.4f\n",
                f.products, f.pages, kRuns, f.query, f.report, f.labels, f.wholeReport, f.firstPage);
    std::printf("# summary_%d_labels_pdf_vs_query: %.3f\n", f.products, f.labels / f.query);
    std::printf("# finished inventory: query %.3f, with labels %.3f\n", f.finishedQuery, f.finishedLabels);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::runtime::ensurePrivateRuntimeDir();
    QApplication qtApplication(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    Options options;
    options.dataRoot = qEnvironmentVariable("KORAX_BENCH_CACHE", QStringLiteral("/tmp/korax-bench-data"));
    int memoryRun = 0;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--quick"))
            options.quick = true;
        else if (arguments[i] == QLatin1String("--data-root") && i + 1 < arguments.size())
            options.dataRoot = arguments[++i];
        else if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size())
            options.seed = arguments[++i].toULongLong();
        else if (arguments[i] == QLatin1String("--peak-memory") && i + 1 < arguments.size())
            memoryRun = arguments[++i].toInt();
        else {
            std::fprintf(stderr, "usage: bench_inventory_summary [--quick] [--data-root DIR] [--seed N]\n");
            return 2;
        }
    }

    try {
        korax::ui::Application application;
        korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
        QTemporaryDir out;
        if (!out.isValid())
            throw std::runtime_error("cannot create a temporary directory");

        if (memoryRun > 0)
            return peakMemoryRun(options, memoryRun);

        std::vector<int> sizes{1000};
        if (!options.quick)
            sizes.insert(sizes.end(), {10000, 100000});
        Rounds rounds;
        std::map<int, int> pages;
        for (int round = 0; round < kRuns; ++round)
            for (const int size : sizes)
                pages[size] = measureRound(options, size, out.path(), rounds, size < 100000);

        const Figures small = figuresOf(rounds, 1000, pages[1000]);
        describe(small);
        print("summary_1000_pdf_vs_query", small.report / small.query, "<= 1.3");
        print("summary_1000_first_preview_page_vs_whole_report", small.firstPage / small.wholeReport, "<= 0.2");
        if (!options.quick) {
            const Figures large = figuresOf(rounds, 10000, pages[10000]);
            describe(large);
            print("summary_10000_pdf_vs_query", large.report / large.query, "<= 1.3");
            print("summary_10000_labels_pdf_vs_query", large.labels / large.query, "<= 1.5");
            // For information: the label list where every label read is printed.
            std::printf("summary_10000_finished_labels_pdf_vs_query: %.3f\n",
                        large.finishedLabels / large.finishedQuery);
            // The statement's own growth (its sort, its look-ups over ten times the boxes) is
            // for information; what the report adds grows no faster than it.
            const double queryGrowth = large.query / small.query;
            std::printf("summary_10000_vs_1000_query: %.3f\n", queryGrowth);
            std::printf("summary_10000_vs_1000_pdf: %.3f\n", large.report / small.report);
            std::printf("summary_10000_vs_1000_labels_pdf: %.3f\n", large.labels / small.labels);
            print("summary_10000_vs_1000_pdf_growth_vs_query_growth", large.report / small.report / queryGrowth,
                  "<= 1.05");
            print("summary_10000_vs_1000_labels_pdf_growth_vs_query_growth",
                  large.labels / small.labels / queryGrowth, "<= 1.05");
            print("summary_10000_first_preview_page_vs_whole_report", large.firstPage / large.wholeReport, "<= 0.05");
            print("summary_10000_labels_pdf_peak_memory_mb", peakMemoryOfLabelsPdf(options, 10000), "<= 150");
            const Figures largest = figuresOf(rounds, 100000, pages[100000]);
            std::printf("# 100000 inventory products, %d pages; CPU s, median of %d: query %.3f, to PDF %.3f\n",
                        largest.pages, kRuns, largest.query, largest.report);
            print("summary_100000_pdf_vs_query", largest.report / largest.query, "<= 1.2");
            print("summary_100000_labels_pdf_peak_memory_mb", peakMemoryOfLabelsPdf(options, 100000), "<= 150");
            print("preview_last_page_longest_stall_ms_100k",
                  previewLastPageStallMs(options, 100000, out.path(), pages[100000]), "<= 100");
        } else {
            print("summary_1000_labels_pdf_peak_memory_mb", peakMemoryOfLabelsPdf(options, 1000), "<= 150");
        }
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_inventory_summary: %s\n", error.what());
        return 1;
    }
}
