// Report to PDF: pages per second against python3-reportlab drawing the same list,
// 10x rows against 1x, and the first preview page against the whole report.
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

using namespace korax::report;

namespace {

// Processor time of this process: the machines are shared, so wall time is noise.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double seconds(double since)
{
    return cpuNow() - since;
}

struct ListReport
{
    explicit ListReport(int rows)
    {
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
        report.detail.height = 3704;
        DBText text;
        text.field = "TEXT";
        text.width = 90000;
        text.font.pointSize = 7;
        report.detail.add(text);
        DBText value;
        value.field = "VALUE";
        value.displayFormat = "#,0.00";
        value.alignment = Qt::AlignRight;
        value.left = 90000;
        value.width = 30000;
        value.font.pointSize = 7;
        report.detail.add(value);
        report.pageFooter.height = 7000;
        SystemVariable page;
        page.kind = SystemVariableKind::PageNumber;
        page.alignment = Qt::AlignRight;
        page.left = report.page.printableWidth() - 10000;
        page.top = 2000;
        page.width = 10000;
        page.font.pointSize = 9;
        report.pageFooter.add(page);
    }

    TableDataSource data{{{"TEXT", FieldKind::Text}, {"VALUE", FieldKind::Number}}};
    Report report;
};

struct Run
{
    int pages = 0;
    double seconds = 0;
};

Run toPdf(int rows, const QString &file)
{
    ListReport list(rows);
    const double start = cpuNow();
    LayoutEngine engine(list.report);
    pdfdevice::write(engine, file);
    return {engine.generatedPageCount(), seconds(start)};
}

double firstPage(int rows)
{
    ListReport list(rows);
    const double start = cpuNow();
    LayoutEngine engine(list.report);
    const Page *page = engine.page(1);
    QImage image(800, 1130, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(*page, painter, QRectF(0, 0, 800, 1130));
    painter.end();
    return seconds(start);
}

Run peer(int rows, const QString &file)
{
    // The system's python3 carries python3-reportlab; a user's python may not.
    QString program = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (program.isEmpty())
        program = QStandardPaths::findExecutable("python3");
    QProcess python;
    python.start(program, {QStringLiteral(KORAX_BENCH_DIR "/report_reportlab.py"),
                             QString::number(rows), file});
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
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    QTemporaryDir dir;

    toPdf(200, dir.filePath("warm.pdf")); // fonts and caches
    firstPage(200);
    const Run small = toPdf(1000, dir.filePath("small.pdf"));
    std::printf("report_pdf_1000_rows: %d pages in %.3f s\n", small.pages, small.seconds);
    const int peerRows = quick ? 1000 : 10000;
    Run ours = small;
    if (!quick) {
        ours = toPdf(10000, dir.filePath("large.pdf"));
        std::printf("report_pdf_10000_rows: %d pages in %.3f s\n", ours.pages, ours.seconds);
        line("report_pdf_10x_vs_1x_time", ours.seconds / small.seconds, "<= 11");
    }
    const Run other = peer(peerRows, dir.filePath("peer.pdf"));
    if (other.pages > 0 && other.seconds > 0) {
        line("report_pdf_pages_per_second_vs_reportlab",
             (ours.pages / ours.seconds) / (other.pages / other.seconds), ">= 1");
    } else {
        std::printf("report_pdf_pages_per_second_vs_reportlab: skipped (python3-reportlab not available)\n");
    }
    const double first = firstPage(peerRows);
    line("report_first_page_vs_whole_report", first / ours.seconds, "<= 0.2");
    return 0;
}
