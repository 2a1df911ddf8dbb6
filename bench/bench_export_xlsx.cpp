// exportar_excel2's workbook writer on 10,000 and 100,000 rows of 12 columns, against python
// xlsxwriter writing the same cells, and its peak memory.
#include "procstatus.h"
#include "queryworkbook.h"
#include "rowsdataset.h"

#include <QCoreApplication>

#include <clocale>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using korax::db::FieldType;
using korax::framework::test::RowsDataSet;

namespace {

std::unique_ptr<RowsDataSet> rows(int count)
{
    std::vector<RowsDataSet::Column> columns{{"ID", FieldType::Integer},
                                             {"PRODUTO", FieldType::String},
                                             {"PESO", FieldType::Float},
                                             {"DATA", FieldType::Date}};
    for (int c = 4; c < 12; ++c)
        columns.push_back({QStringLiteral("V%1").arg(c), FieldType::Float});
    auto data = std::make_unique<RowsDataSet>(columns, count, [](int r) {
        std::vector<QVariant> row{qlonglong(r), QStringLiteral("Produto %1").arg(r % 97), r * 0.25,
                                  45000.0 + r % 30};
        for (int c = 4; c < 12; ++c)
            row.push_back(r * c * 0.5);
        return row;
    });
    data->open();
    data->last(); // the rows are in the query's cache before the export, as after a report ran
    return data;
}

// Resets the peak resident size, so the next reading covers only what follows.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}


struct Run
{
    double seconds;
    double extraMegabytes; // peak during the export above the resident size before it
};

Run ours(int count, const QString &path)
{
    auto data = rows(count);
    resetPeak();
    const double before = bench::residentMegabytes();
    QElapsedTimer timer;
    timer.start();
    writeQueryWorkbook(*data, path);
    return {timer.nsecsElapsed() / 1e9, bench::peakMegabytes() - before};
}

double peer(int count, const QString &path, const QString &script)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {script, path, QString::number(count)});
    python.waitForFinished(-1);
    return python.readAllStandardOutput().trimmed().toDouble();
}

void figure(const char *name, double value, const char *op, double limit)
{
    std::printf("%s: %.2f (goal %s %.2f)\n", name, value, op, limit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const QString script = QStringLiteral(KORAX_BENCH_SOURCE_DIR "/xlsx_xlsxwriter.py");
    QTemporaryDir dir;
    const Run small = ours(10'000, dir.filePath("ours10k.xlsx"));
    const double peerSmall = peer(10'000, dir.filePath("peer10k.xlsx"), script);
    figure("exportar_excel2_10000x12_speed_vs_python_xlsxwriter", peerSmall / small.seconds, ">=", 3);
    if (quick)
        return 0;
    const Run large = ours(100'000, dir.filePath("ours100k.xlsx"));
    const double peerLarge = peer(100'000, dir.filePath("peer100k.xlsx"), script);
    figure("exportar_excel2_100000x12_speed_vs_python_xlsxwriter", peerLarge / large.seconds, ">=", 3);
    figure("exportar_excel2_time_100000_vs_10000", large.seconds / small.seconds, "<=", 10.5);
    figure("exportar_excel2_peak_mb_100000_minus_10000", large.extraMegabytes - small.extraMegabytes, "<=", 20);
    return 0;
}
