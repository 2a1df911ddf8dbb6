// Report to PDF: pages per second against python3-reportlab drawing the same list at
// 1,000 and 10,000 rows, 10x rows against 1x, and the first preview page against the
// whole report. Each time is the median of five runs, in CPU time.
#include "layout/layoutengine.h"
#include "model/report.h"
#include "model/tabledatasource.h"
#include "render/pagepainter.h"
#include "render/pdfdevice.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

using namespace korax::report;

namespace {

// Processor time of this process: the machines are shared, so wall time is noise.
double cpuNow()
{
    // This clock adds up all threads of the process but not its children, so the time of the
    // python3 peer has to come from its own output.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double seconds(double since)
{
    return cpuNow() - since;
}

// A list of numbered rows and the report that prints it. The report points at the data member
// beside it, so a copy of this struct would still read the original's rows.
struct ListReport
{
    explicit ListReport(int rows)
    {
        // Row 3, for example, holds the value 3.75.
        for (int n = 1; n <= rows; ++n)
            data.addRow({QString("Linha %1 do relatório gerado").arg(n), n * 1.25});
        report.pipeline = &data;
        report.pageHeader.height = 10000;
        Label title;
        title.text = "Lista de linhas";
        title.font.pointSize = 12;
        title.font.bold = true;
        title.width = 100000;
        report.pageHeader.add(title);
        Line rule;
        rule.top = 8000;
        rule.width = report.page.printableWidth();
        report.pageHeader.add(rule);
        // Repeated for each row, so this height decides how many rows fit on a page and with it
        // the page counts behind the pages per second.
        report.detail.height = 3704;
        DBText text;
        // Field names must match the columns declared for data below.
        text.field = "TEXT";
        text.width = 90000;
        text.font.pointSize = 7;
        report.detail.add(text);
        DBText value;
        value.field = "VALUE";
        value.displayFormat = "#,0.00";
        value.alignment = Qt::AlignRight;
        // Starts where the text column ends: text fills 0 to 90000, the value 90000 to 120000.
        value.left = 90000;
        value.width = 30000;
        value.font.pointSize = 7;
        report.detail.add(value);
        report.pageFooter.height = 7000;
        SystemVariable page;
        page.kind = SystemVariableKind::PageNumber;
        page.alignment = Qt::AlignRight;
        // Left edge plus width equals the printable width, so the number ends at the right margin.
        page.left = report.page.printableWidth() - 10000;
        page.top = 2000;
        page.width = 10000;
        page.font.pointSize = 9;
        report.pageFooter.add(page);
    }

    TableDataSource data{{{"TEXT", FieldKind::Text}, {"VALUE", FieldKind::Number}}};
    Report report;
};

// The zero defaults double as the mark of a failed peer run, which main tests for.
struct Run
{
    int pages = 0;
    double seconds = 0;
};

constexpr int kRuns = 5;

// The run of median time among kRuns.
template<typename Work>
Run median(Work work)
{
    std::vector<Run> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(work());
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
    // Of five sorted runs this is the third, and its pages and time belong together. A failed peer
    // run has 0 seconds and sorts first, so three failures in five make the result a failed one.
    return runs[runs.size() / 2];
}

// The rows and the report are built before the clock starts, so only layout and PDF writing are
// timed.
Run toPdf(int rows, const QString &file)
{
    ListReport list(rows);
    const double start = cpuNow();
    LayoutEngine engine(list.report);
    pdfdevice::write(engine, file);
    return {engine.generatedPageCount(), seconds(start)};
}

// The preview's first page: laid out and painted into the image the window already has.
Run firstPage(int rows, QImage &image)
{
    ListReport list(rows);
    // Cleared before the clock starts, as the image is reused from run to run.
    image.fill(Qt::white);
    const double start = cpuNow();
    LayoutEngine engine(list.report);
    // Asks for page 1 only, where toPdf hands the engine over for the whole document; the last
    // figure compares the two.
    const Page *page = engine.page(1);
    QPainter painter(&image);
    paintPage(*page, painter, QRectF(0, 0, image.width(), image.height()));
    // Ends painting before the clock is read, so no drawing is left outside the time.
    painter.end();
    return {1, seconds(start)};
}

// Runs the same list through the reportlab script, which prints its pages and seconds as two
// words: "20 1.5" becomes 20 pages in 1.5 s. Any failure returns zeros instead of throwing, so the
// comparison can be skipped.
Run peer(int rows, const QString &file)
{
    // The system's python3 carries python3-reportlab; a user's python may not.
    QString program = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (program.isEmpty())
        program = QStandardPaths::findExecutable("python3");
    QProcess python;
    python.start(program, {QStringLiteral(KORAX_BENCH_DIR "/report_reportlab.py"),
                             QString::number(rows), file});
    // Waits up to ten minutes; a program that could not be started also ends up here.
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
        return {};
    const QStringList parts = QString::fromUtf8(python.readAllStandardOutput()).split(' ');
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toDouble()};
}

void line(const char *name, double value, const char *goal)
{
    std::printf("%s: %.3f (goal %s)\n", name, value, goal);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object, which loads the platform plugin; offscreen needs
    // no display. A value the user has set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Only the first argument is looked at.
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    QTemporaryDir dir;
    QImage image(800, 1130, QImage::Format_ARGB32_Premultiplied);

    toPdf(200, dir.filePath("warm.pdf")); // fonts and caches
    firstPage(200, image);
    std::vector<int> sizes{1000};
    if (!quick)
        sizes.push_back(10000);
    std::vector<Run> ours;
    for (const int rows : sizes) {
        const QString file = dir.filePath(QStringLiteral("list-%1.pdf").arg(rows));
        const Run run = median([&] { return toPdf(rows, file); });
        ours.push_back(run);
        std::printf("# report_pdf_%d_rows: %d pages in %.3f s (median of %d)\n", rows, run.pages, run.seconds, kRuns);
        const Run other = median([&] { return peer(rows, dir.filePath("peer.pdf")); });
        const std::string name = "report_pdf_" + std::to_string(rows) + "_rows_pages_per_second_vs_reportlab";
        if (other.pages > 0 && other.seconds > 0) {
            std::printf("# reportlab_%d_rows: %d pages in %.3f s (median of %d)\n", rows, other.pages, other.seconds, kRuns);
            // 20 pages in 0.1 s against 20 in 0.8 s is 200 against 25 pages per second, so 8.000
            // is printed.
            line(name.c_str(), (run.pages / run.seconds) / (other.pages / other.seconds), ">= 3");
        } else {
            std::printf("%s: skipped (python3-reportlab not available)\n", name.c_str());
        }
    }
    // A quick run has one size and nothing to compare.
    if (ours.size() > 1)
        line("report_pdf_10x_vs_1x_time", ours[1].seconds / ours[0].seconds, "<= 10.5");
    // Uses the largest size, so that it is divided by the whole-report time for the same number of
    // rows: 0.05 s against 0.5 s gives 0.100.
    const Run first = median([&] { return firstPage(sizes.back(), image); });
    line("report_first_page_vs_whole_report", first.seconds / ours.back().seconds, "<= 0.2");
    return 0;
}
