// The inventory summary (the report window's InventorySummary, without a window) written
// to PDF, against the bare summary statement, on generated plants of 1,000 and 10,000
// products x 100 boxes.
//
//   bench_inventory_summary [--quick] [--data-root DIR] [--seed N]
//
// Prints "NAME: VALUE (goal GOAL)" lines. The generated servers are kept under the data root
// (default: $KORAX_BENCH_CACHE, else /tmp/korax-bench-data) and shared with
// bench_summary_query (same names, users and sizes), so later runs start at once.

#include "runtimedir.h"
#include "generatedserver.h"

#include "U_Datamodule_Library.h"
#include "InventorySummary.h"
#include "application.h"
#include "layout/layoutengine.h"
#include "modulesettings.h"

#include <korax/db/field.h>
#include <korax/db/query.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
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

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString dataDirFor(const Options &options, int products)
{
    return bench::generatedServer(options.dataRoot,
                                  QStringLiteral("summary-p%1-b%2-s%3").arg(products).arg(kBoxesPerProduct).arg(options.seed),
                                  products, kBoxesPerProduct, options.seed);
}

// The counted inventory with the most products, and how many it has.
std::pair<int, int> largestCountedInventory(const QString &dir)
{
    auto session = korax::server::Session::login(dir.toStdString(), kUser, kPassword);
    auto statement = session->prepare(
        "select ip.id_inventario, count(*) n from korax_pcp.inventario_produto ip, "
        "korax_pcp.inventario i where i.id_inventario = ip.id_inventario and i.situacao > 0 "
        "group by ip.id_inventario order by 2 desc");
    statement->execute();
    if (!statement->next())
        throw std::runtime_error("the generated plant holds no counted inventory");
    return {int(statement->value(0).asInteger()), int(statement->value(1).asInteger())};
}

struct Figures
{
    int products = 0;
    double query = 0;       // the bare statement: open and read every row
    double report = 0;      // the summary to PDF, without labels
    double labels = 0;      // the same with the label list
    double firstPage = 0;   // laying out page 1 once the data is open
    double allPages = 0;    // laying out every page once the data is open
    int pages = 0;
};

Figures measure(const Options &options, int size, const QString &outDir)
{
    const QString dir = dataDirFor(options, size);
    const auto [inventory, products] = largestCountedInventory(dir);

    korax::data::ModuleSettings settings;
    settings.serverName = dir;
    settings.userName = kUser;
    settings.password = kPassword;
    settings.rolePassword = kRolePassword;
    auto dataModule = std::make_unique<TDataModule_Library>(nullptr, settings, outDir + QLatin1Char('/'));
    DataModule_Library = dataModule.get();

    auto summary = std::make_unique<InventorySummary>();
    summary->lookUp(inventory); // logs in; not timed

    Figures f;
    f.products = products;
    korax::db::Query bare;
    bare.setDatabaseName(QStringLiteral("Data_Base"));
    bare.setSql(summary->Q_Relatorio.sql());
    volatile double sink = 0;
    f.query = timed([&] {
        bare.paramByName(QStringLiteral("ID_INVENTARIO")).setAsFloat(inventory);
        bare.open();
        for (; !bare.eof(); bare.next()) {
            for (int i = 0; i < bare.fieldCount(); ++i) {
                const korax::db::Field &field = bare.field(i);
                sink = sink + (field.dataType() == korax::db::FieldType::String ? field.asString().size()
                                                                                : field.asFloat());
            }
        }
        bare.close();
    });

    // As the window prints: the report's data opened, then the file written.
    const QString pdf = QDir(outDir).filePath(QStringLiteral("summary-%1.pdf").arg(size));
    summary->setListLabels(false);
    f.report = timed([&] {
        summary->open(inventory);
        summary->writePdf(pdf);
    });
    summary->setListLabels(true);
    f.labels = timed([&] {
        summary->open(inventory);
        summary->writePdf(pdf);
    });

    summary->setListLabels(false);
    summary->open(inventory);
    {
        korax::report::LayoutEngine engine(summary->ppReport);
        f.firstPage = timed([&] { engine.page(1); });
    }
    summary->open(inventory);
    {
        korax::report::LayoutEngine engine(summary->ppReport);
        f.allPages = timed([&] { f.pages = engine.pageCount(); });
    }
    summary.reset();
    DataModule_Library = nullptr;
    return f;
}

void print(const char *name, double value, const char *goal)
{
    std::printf("%s: %.3f (goal %s)\n", name, value, goal);
    std::fflush(stdout);
}

void describe(const Figures &f)
{
    std::printf("# %d inventory products, %d pages; CPU s: query %.3f, to PDF %.3f (layout alone %.3f),"
                " with labels %.3f, first page %.4f\n",
                f.products, f.pages, f.query, f.report, f.allPages, f.labels, f.firstPage);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    korax::ui::ensurePrivateRuntimeDir();
    QApplication qtApplication(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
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
            std::fprintf(stderr, "usage: bench_inventory_summary [--quick] [--data-root DIR] [--seed N]\n");
            return 2;
        }
    }

    try {
        korax::ui::Application application;
        application.overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
        QTemporaryDir out;
        if (!out.isValid())
            throw std::runtime_error("cannot create a temporary directory");

        const Figures small = measure(options, 1000, out.path());
        describe(small);
        print("summary_1000_pdf_vs_query", small.report / small.query, "<= 1.5");
        print("summary_1000_labels_pdf_vs_query", small.labels / small.query, "report only");
        print("summary_1000_first_page_vs_all", small.firstPage / small.allPages, "<= 0.2");
        if (!options.quick) {
            const Figures large = measure(options, 10000, out.path());
            describe(large);
            print("summary_10000_pdf_vs_query", large.report / large.query, "<= 1.5");
            print("summary_10000_labels_pdf_vs_query", large.labels / large.query, "report only");
            print("summary_10000_vs_1000", large.report / small.report, "<= 11");
            print("summary_10000_labels_vs_1000", large.labels / small.labels, "<= 11");
            print("summary_10000_first_page_vs_all", large.firstPage / large.allPages, "<= 0.2");
        }
        print("summary_peak_memory_mb", peakMemoryMb(), "report only");
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_inventory_summary: %s\n", error.what());
        return 1;
    }
}
