// Data grid over a generated statement: time from open to the first painted
// frame at 1,000 and 100,000 rows, their ratio, and peak memory; in the full run also
// the peak memory of a process of its own that reads 1,000,000 rows into the grid.
// Prints "NAME: VALUE (goal GOAL)"; --quick runs the small size only.
//   (--peak-memory N: the child run that reads N rows and prints its peak in MB)

#include "runtimedir.h"
#include "datagrid.h"
#include "datasetmodel.h"
#include "procstatus.h"

#include <korax/db/database.h>
#include <korax/db/datasource.h>
#include <korax/db/query.h>
#include <korax/server/init.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The table is joined to itself three times with no join condition, so the rows available are the
// cube of its row count and rownum cuts them to the number asked for. For 100,000 rows the table
// needs at least 47 rows: 47 cubed is 103,823, while 46 cubed is only 97,336.
QString generatedRows(int rows)
{
    return QStringLiteral(
               "select a.id_lote_entrada a_id, b.id_lote_entrada b_id, c.id_lote_entrada c_id,"
               " a.peso peso, a.data_etiqueta data_etiqueta"
               " from korax_pcp.lote_entrada a, korax_pcp.lote_entrada b, korax_pcp.lote_entrada c"
               " where rownum <= %1")
        .arg(rows);
}

// A grid over the generated rows, the statement not yet open.
struct GridOnRows
{
    explicit GridOnRows(int rows)
    {
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(generatedRows(rows));
        source.setDataSet(&query);
        grid.setDataSource(&source);
        grid.resize(800, 600);
    }
    korax::db::Query query;
    korax::db::DataSource source;
    korax::ui::DataGrid grid;
};

// Milliseconds from opening the statement to the grid's first painted frame (best of three).
double openToFirstPaint(int rows)
{
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        GridOnRows on(rows);
        korax::db::Query &query = on.query;
        korax::ui::DataGrid &grid = on.grid;

        QElapsedTimer timer;
        timer.start();
        query.open();
        grid.show();
        const QPixmap frame = grid.grab();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (frame.isNull() || grid.model()->rowCount() == 0) {
            std::fprintf(stderr, "bench_grid: nothing painted for %d rows\n", rows);
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    return times.front();
}

// Milliseconds to read every row into the grid (scrolling to the end), against
// walking the bare dataset over the same rows: reading by blocks must stay linear.
double readAllRatio(int rows, double &gridMs)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(generatedRows(rows));
    QElapsedTimer timer;
    timer.start();
    query.open();
    while (!query.eof())
        query.next();
    const double bareMs = double(timer.nsecsElapsed()) / 1e6;
    // The same query object is reopened below, so the grid's time includes an open just as the
    // bare walk's does.
    query.close();

    korax::db::DataSource source;
    source.setDataSet(&query);
    korax::ui::DataGrid grid;
    grid.setDataSource(&source);
    timer.restart();
    query.open();
    grid.dataModel()->fetchAll();
    gridMs = double(timer.nsecsElapsed()) / 1e6;
    // With fewer rows read, the ratio would compare unequal work, so a short read ends the program
    // instead of printing a figure.
    if (grid.model()->rowCount() != rows) {
        std::fprintf(stderr, "bench_grid: read %d of %d rows\n", grid.model()->rowCount(), rows);
        std::exit(1);
    }
    return gridMs / bareMs;
}

// Every row read into the grid, as scrolling to the end of the list does, then painted.
int peakMemoryRun(int rows)
{
    GridOnRows on(rows);
    korax::db::Query &query = on.query;
    korax::ui::DataGrid &grid = on.grid;
    query.open();
    grid.show();
    grid.dataModel()->fetchAll();
    const QPixmap frame = grid.grab();
    if (frame.isNull() || grid.model()->rowCount() != rows) {
        std::fprintf(stderr, "bench_grid: read %d of %d rows\n", grid.model()->rowCount(), rows);
        return 1;
    }
    std::printf("%.1f\n", bench::peakMegabytes());
    return 0;
}

double peakMemoryOfRows(int rows)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-memory"), QString::number(rows)});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_grid: the peak memory run failed: %s\n", child.readAllStandardError().constData());
        std::exit(1);
    }
    bool ok = false;
    const double mb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok) {
        std::fprintf(stderr, "bench_grid: the peak memory run printed no figure\n");
        std::exit(1);
    }
    return mb;
}

// Linux reports ru_maxrss in kilobytes, as the high-water mark of the whole process: it includes
// creating the server and never falls between measurements.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bool quick = false;
    int memoryRun = 0;
    for (int i = 1; i < argc; ++i) {
        quick |= std::strcmp(argv[i], "--quick") == 0;
        if (std::strcmp(argv[i], "--peak-memory") == 0 && i + 1 < argc)
            memoryRun = std::atoi(argv[++i]);
    }
    korax::runtime::ensurePrivateRuntimeDir();
    QApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_grid: no temporary directory\n");
        return 1;
    }
    const QString dataDir = dir.filePath(QStringLiteral("server"));
    korax::server::InitOptions options;
    options.dataDir = dataDir.toStdString();
    options.user = "bench";
    options.password = "bench-pw";
    options.rolePassword = "role-pw";
    options.demo = true;
    // 128 lots: their three-way cross join holds the million rows.
    options.products = 16;
    options.boxesPerProduct = 8;
    options.inventories = 1;
    korax::server::initServer(options);

    korax::db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setLoginPrompt(false);
    database.setParams({QStringLiteral("SERVER NAME=") + dataDir, QStringLiteral("USER NAME=bench"),
                        QStringLiteral("PASSWORD=bench-pw")});
    database.open();
    if (memoryRun > 0)
        return peakMemoryRun(memoryRun);

    const double small = openToFirstPaint(1000);
    std::printf("grid_open_to_first_paint_1000_ms: %.2f (goal <= 100)\n", small);
    if (!quick) {
        const double large = openToFirstPaint(100000);
        std::printf("grid_open_to_first_paint_100000_ms: %.2f (goal <= 200)\n", large);
        std::printf("grid_open_ratio_100000_over_1000: %.2f (goal <= 2)\n", large / small);
        double gridMs = 0;
        const double ratio = readAllRatio(100000, gridMs);
        std::printf("grid_read_all_100000_ms: %.1f (goal <= 3000)\n", gridMs);
        std::printf("grid_read_all_over_bare_cursor_100000: %.2f (goal <= 3)\n", ratio);
    }
    std::printf("grid_peak_memory_mb: %.1f (goal <= 200)\n", double(peakMemoryKb()) / 1024.0);
    if (!quick)
        std::printf("grid_1m_rows_peak_memory_mb: %.1f (goal <= 250)\n", peakMemoryOfRows(1000000));
    return 0;
}
