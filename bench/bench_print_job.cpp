// The inventory summary printed on a queue of the benchmark's print server (scripts/cupsserver;
// CUPS_SERVER names it), against the same summary written to a PDF file: the spooled job's
// size against the file's on 1,000 products, and the time until the job is spooled against
// the time to write the file on 10,000. Each time is the median of five runs in wall time
// (the print server is another process), taken in rounds of one run of each kind.
//
//   bench_print_job [--quick] [--data-root DIR] [--seed N]
//
// Prints "NAME: VALUE (goal GOAL)" lines. The generated servers are shared with
// bench_inventory_summary (same names, users and sizes).
#include "cpuclock.h"
#include "generatedserver.h"
#include "runtimedir.h"

#include "InventorySummary.h"
#include "U_Datamodule_Library.h"
#include "application.h"
#include "layout/layoutengine.h"
#include "modulesettings.h"
#include "moduleconventions.h"
#include "viewer/printdialog.h"
#include "viewer/reportprinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

using bench::kPassword;
using bench::kRolePassword;
using bench::kUser;

namespace {

constexpr int kBoxesPerProduct = 100;
constexpr int kRuns = 5;

struct Options
{
    bool quick = false;
    QString dataRoot;
    unsigned long long seed = 1;
};

QString dataDirFor(const Options &options, int products)
{
    return bench::summaryServer(options.dataRoot, products, kBoxesPerProduct, options.seed);
}

struct Result
{
    double fileSeconds = 0;
    double jobSeconds = 0;
    qint64 fileBytes = 0;
    qint64 jobBytes = 0;
    int pages = 0;
};

// The spooled document of a job, kept by the server (PreserveJobFiles).
qint64 spooledBytes(int job)
{
    const QString spool = QDir(qEnvironmentVariable("KORAX_CUPS_DIR")).filePath(QStringLiteral("spool"));
    const QString name = QStringLiteral("d%1-001").arg(job, 5, 10, QLatin1Char('0'));
    return QFileInfo(QDir(spool).filePath(name)).size();
}

Result measure(const Options &options, int size, const QString &outDir, const QString &queue)
{
    const QString dir = dataDirFor(options, size);
    const int inventory = bench::largestCountedInventory(dir).first;
    korax::data::ModuleSettings settings;
    settings.serverName = dir;
    settings.userName = kUser;
    settings.password = kPassword;
    settings.rolePassword = kRolePassword;
    TDataModule_Library dataModule(nullptr, settings, outDir + QLatin1Char('/'));
    DataModule_Library = &dataModule;
    Result result;
    {
        InventorySummary summary;
        summary.lookUp(inventory);
        const QString pdf = QDir(outDir).filePath(QStringLiteral("summary.pdf"));
        std::vector<double> file;
        std::vector<double> job;
        int lastJob = 0;
        // One untimed run of each first: a session's first run reads the server cold.
        for (int round = -1; round < kRuns; ++round) {
            QElapsedTimer clock;
            clock.start();
            summary.open(inventory);
            summary.writePdf(pdf);
            const double fileTime = clock.nsecsElapsed() * 1e-9;
            clock.start();
            summary.open(inventory);
            {
                korax::report::LayoutEngine engine(summary.ppReport);
                lastJob = korax::report::reportprinter::printToQueue(engine, queue, korax::report::PrintChoice());
                result.pages = engine.pageCount();
            }
            const double jobTime = clock.nsecsElapsed() * 1e-9;
            if (round >= 0) {
                file.push_back(fileTime);
                job.push_back(jobTime);
            }
        }
        result.fileSeconds = bench::medianOf(file);
        result.jobSeconds = bench::medianOf(job);
        result.fileBytes = QFileInfo(pdf).size();
        result.jobBytes = spooledBytes(lastJob);
    }
    DataModule_Library = nullptr;
    return result;
}

void print(const char *name, double value, const char *goal)
{
    std::printf("%s: %.3f (goal %s)\n", name, value, goal);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::runtime::ensurePrivateRuntimeDir();
    QApplication qtApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    Options options;
    options.dataRoot = qEnvironmentVariable("KORAX_BENCH_CACHE", QStringLiteral("/tmp/korax-bench-data"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--quick"))
            options.quick = true;
        else if (arguments[i] == QLatin1String("--data-root") && i + 1 < arguments.size())
            options.dataRoot = arguments[++i];
        else if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size())
            options.seed = arguments[++i].toULongLong();
        else {
            std::fprintf(stderr, "usage: bench_print_job [--quick] [--data-root DIR] [--seed N]\n");
            return 2;
        }
    }
    const QString queue = qEnvironmentVariable("KORAX_CUPS_QUEUE");
    if (queue.isEmpty() || qEnvironmentVariableIsEmpty("KORAX_CUPS_DIR")) {
        std::fprintf(stderr, "bench_print_job: no print server; run it under scripts/cupsserver run "
                             "(scripts/bench does)\n");
        return 1;
    }
    try {
        korax::ui::Application application;
        korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
        QTemporaryDir out;
        if (!out.isValid())
            throw std::runtime_error("cannot create a temporary directory");
        const Result small = measure(options, 1000, out.path(), queue);
        std::printf("# 1000 products, %d pages: PDF file %lld bytes, spooled job %lld bytes\n", small.pages,
                    static_cast<long long>(small.fileBytes), static_cast<long long>(small.jobBytes));
        print("print_job_bytes_vs_pdf_file", double(small.jobBytes) / double(small.fileBytes), "<= 1.1");
        const Result timing = options.quick ? small : measure(options, 10000, out.path(), queue);
        std::printf("# %s products, %d pages; wall s, median of %d: PDF file %.3f, until spooled %.3f\n",
                    options.quick ? "1000" : "10000", timing.pages, kRuns, timing.fileSeconds, timing.jobSeconds);
        print(options.quick ? "print_job_seconds_vs_pdf_file_1k" : "print_job_seconds_vs_pdf_file_10k",
              timing.jobSeconds / timing.fileSeconds, "<= 1.5");
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_print_job: %s\n", error.what());
        return 1;
    }
}
