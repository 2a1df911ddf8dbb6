// The inventory summary statement through the access layer against the same
// statement stepped on the server directly, on generated plants of two sizes.
//
//   bench_summary_query [--quick] [--data-root DIR] [--seed N] [--runs N]
//
// Prints "NAME: VALUE (goal GOAL)" lines. Generated servers are kept under the
// data root (default: $KORAX_BENCH_CACHE, else /tmp/korax-bench-data), one per
// size and seed, so later runs start at once.

#include "generatedserver.h"

#include <korax/db/database.h>
#include <korax/db/field.h>
#include <korax/db/query.h>

#include "sqlresource.h"

#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <clocale>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    int runs = 7;
};

QString loadStatement()
{
    return reportSqlLines(QStringLiteral("Q_Relatorio.sql")).join(QLatin1Char('\n')).trimmed();
}

// A server with `products` x 100 boxes, generated once and reused.
QString dataDirFor(const Options &options, int products)
{
    return bench::generatedServer(options.dataRoot,
                                  QStringLiteral("summary-p%1-b%2-s%3-w1").arg(products).arg(kBoxesPerProduct).arg(options.seed),
                                  products, kBoxesPerProduct, options.seed, true);
}

// CPU time of this thread: the work is single-threaded and the files sit in the
// page cache, and CPU time does not count the time other programs take the cores
// from us, which wall time on a shared machine does.
struct Clock
{
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

// Keeps the reads from being optimised away.
volatile double g_sink = 0;

double seconds(Clock::time_point from)
{
    return Clock::now() - from;
}

// Open, then every row and every field read as its type gives it.
double runThroughLayer(korax::db::Query &query, double inventory, long long &rows)
{
    const auto start = Clock::now();
    query.close();
    query.paramByName(QStringLiteral("ID_INVENTARIO")).setAsFloat(inventory);
    query.open();
    double checksum = 0;
    rows = 0;
    for (; !query.eof(); query.next()) {
        for (int i = 0; i < query.fieldCount(); ++i) {
            const korax::db::Field &field = query.field(i);
            switch (field.dataType()) {
            case korax::db::FieldType::String: checksum += field.asString().size(); break;
            case korax::db::FieldType::Integer: checksum += double(field.asInteger()); break;
            default: checksum += field.asFloat(); break;
            }
        }
        ++rows;
    }
    const double elapsed = seconds(start);
    g_sink = checksum;
    return elapsed;
}

double runOnServer(korax::server::Session &session, const std::string &sql, double inventory,
                   long long &rows)
{
    const auto start = Clock::now();
    auto statement = session.prepare(sql);
    statement->bind("ID_INVENTARIO", korax::server::Value::real(inventory));
    statement->execute();
    const int columns = int(statement->columns().size());
    double checksum = 0;
    rows = 0;
    while (statement->next()) {
        for (int i = 0; i < columns; ++i) {
            const korax::server::Value value = statement->value(i);
            checksum += value.type() == korax::server::Value::Type::Text ? double(value.asText().size())
                                                                         : value.asDouble();
        }
        ++rows;
    }
    const double elapsed = seconds(start);
    g_sink = checksum;
    return elapsed;
}

struct SizeResult
{
    double layer = 0;   // best of the runs, seconds
    double server = 0;
    long long rows = 0;
};

SizeResult measure(const Options &options, int products, const QString &sql)
{
    const QString dir = dataDirFor(options, products);
    auto session = korax::server::Session::login(dir.toStdString(), kUser, kPassword);
    const double inventory = bench::largestCountedInventory(dir).first;

    korax::db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + dir, QStringLiteral("USER NAME=") + kUser,
                        QStringLiteral("PASSWORD=") + kPassword});
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    database.open();

    SizeResult result;
    result.layer = result.server = 1e30;
    long long layerRows = 0;
    long long serverRows = 0;
    // Warm the page cache, then alternate so drift hits both sides alike.
    runOnServer(*session, sql.toStdString(), inventory, serverRows);
    for (int run = 0; run < options.runs; ++run) {
        result.layer = std::min(result.layer, runThroughLayer(query, inventory, layerRows));
        result.server = std::min(result.server, runOnServer(*session, sql.toStdString(), inventory, serverRows));
    }
    if (layerRows != serverRows)
        throw std::runtime_error("the layer and the server returned different row counts");
    result.rows = layerRows;
    std::fprintf(stderr, "# %d products: %lld rows, layer %.4f s, server %.4f s CPU (best of %d)\n", products,
                 result.rows, result.layer, result.server, options.runs);
    return result;
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    const char *root = std::getenv("KORAX_BENCH_CACHE");
    options.dataRoot = root && *root ? QString::fromLocal8Bit(root) : QStringLiteral("/tmp/korax-bench-data");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--data-root" && hasValue)
            options.dataRoot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--runs" && hasValue)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else
            throw std::runtime_error("usage: bench_summary_query [--quick] [--data-root DIR] [--seed N] [--runs N]");
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    try {
        const Options options = parseOptions(argc, argv);
        const QString sql = loadStatement();
        const SizeResult small = measure(options, 1000, sql);
        std::printf("summary_query_layer_vs_sqlite_1k: %.2f (goal <= 1.1)\n", small.layer / small.server);
        std::fflush(stdout);
        if (options.quick)
            return 0;
        const SizeResult large = measure(options, 10000, sql);
        std::printf("summary_query_layer_vs_sqlite_10k: %.2f (goal <= 1.1)\n", large.layer / large.server);
        std::printf("summary_query_10k_vs_1k: %.2f (goal <= 11)\n", large.layer / small.layer);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_summary_query: %s\n", error.what());
        return 1;
    }
}
