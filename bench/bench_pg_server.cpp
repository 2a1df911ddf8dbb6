// The inventory summary's statement on PostgreSQL against the embedded server on the same
// generated plant, and 8 clients each printing summaries while one writes readings against
// one client alone.
//
//   bench_pg_server [--quick] [--data-root DIR] [--runs N]
//
// Needs the throwaway cluster of scripts/pgcluster (KORAX_PG_HOST names its socket folder);
// scripts/bench runs it under one. Prints "NAME: VALUE (goal GOAL)" lines.

#include "benchoptions.h"
#include "generatedserver.h"
#include "sqlresource.h"

#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QCoreApplication>
#include <QString>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using korax::server::Session;
using korax::server::Value;

namespace {

constexpr int kBoxesPerProduct = 100;
constexpr double kWindowSeconds = 4.0;

using Options = bench::BenchOptions;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The cluster's superuser, for the bench's own database and user.
class Admin
{
public:
    explicit Admin(const std::string &host)
        : m_host(host)
    {
        const char *keys[] = {"host", "user", "dbname", nullptr};
        const char *values[] = {host.c_str(), "postgres", "postgres", nullptr};
        m_conn = PQconnectdbParams(keys, values, 0);
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw std::runtime_error(std::string("cannot reach the cluster: ") + PQerrorMessage(m_conn));
        PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    }
    ~Admin() { PQfinish(m_conn); }
    void exec(const std::string &sql)
    {
        PGresult *r = PQexec(m_conn, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const std::string why = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error(sql + ": " + why);
    }
    std::string adminUrl(const std::string &db) const { return "postgresql://postgres@/" + db + "?host=" + m_host; }
    std::string userUrl(const std::string &db) const { return "postgresql:///" + db + "?host=" + m_host; }

private:
    std::string m_host;
    pg_conn *m_conn = nullptr;
};

// A plant of `products` x 100 boxes in a database of this run, dropped at the end.
class PgPlant
{
public:
    PgPlant(Admin &admin, int products)
        : m_admin(admin)
        , m_db("korax_bench_" + std::to_string(getpid()) + "_" + std::to_string(products))
        , m_user("bench_" + std::to_string(getpid()) + "_" + std::to_string(products))
    {
        m_admin.exec("CREATE DATABASE " + m_db);
        std::fprintf(stderr, "# generating %d products x %d boxes on PostgreSQL\n", products, kBoxesPerProduct);
        korax::server::InitOptions init;
        init.server = m_admin.adminUrl(m_db);
        init.user = m_user;
        init.password = bench::kPassword;
        init.rolePassword = bench::kRolePassword;
        init.demo = true;
        init.products = products;
        init.boxesPerProduct = kBoxesPerProduct;
        init.inventories = 3;
        init.singleWarehouse = 1;
        korax::server::initServer(init);
    }
    ~PgPlant()
    {
        try {
            m_admin.exec("DROP DATABASE IF EXISTS " + m_db + " WITH (FORCE)");
            m_admin.exec("DROP ROLE IF EXISTS " + m_user);
            m_admin.exec("DROP ROLE IF EXISTS korax_user_" + m_db);
        } catch (...) {
        }
    }
    std::unique_ptr<Session> login() const
    {
        return korax::server::Session::login(m_admin.userUrl(m_db), m_user, bench::kPassword);
    }

private:
    Admin &m_admin;
    std::string m_db;
    std::string m_user;
};

// Keeps the reads from being optimised away.
volatile double g_sink = 0;

// The summary as the report window runs it.
const std::string &summarySql()
{
    static const std::string sql =
        reportSqlLines(QStringLiteral("Q_Relatorio.sql")).join(QLatin1Char('\n')).trimmed().toStdString();
    return sql;
}

// The inventory with the most products.
long long largestInventory(Session &session)
{
    auto s = session.prepare("select id_inventario from korax_pcp.inventario_produto group by id_inventario"
                             " order by count(*) desc, 1");
    s->execute();
    if (!s->next())
        throw std::runtime_error("the plant holds no inventory");
    return s->value(0).asInteger();
}

// Every row and field of the summary; the seconds it took.
double readSummary(Session &session, long long inventory, long long &rows)
{
    const double start = now();
    auto s = session.prepare(summarySql());
    s->bind("ID_INVENTARIO", Value::integer(inventory));
    s->execute();
    double checksum = 0;
    rows = 0;
    while (s->next()) {
        for (int c = 0; c < int(s->columns().size()); ++c) {
            const Value v = s->value(c);
            checksum += v.type() == Value::Type::Text ? double(v.asText().size()) : v.asDouble();
        }
        ++rows;
    }
    g_sink = checksum;
    return now() - start;
}

double best(Session &session, long long inventory, int runs, long long &rows)
{
    readSummary(session, inventory, rows); // warm caches
    double fastest = 1e30;
    for (int r = 0; r < runs; ++r)
        fastest = std::min(fastest, readSummary(session, inventory, rows));
    return fastest;
}

// Summaries per second of `clients` sessions at once, with a writer adding readings or not.
double throughput(const PgPlant &plant, long long inventory, int clients, bool writer)
{
    std::atomic<bool> stop{false};
    std::atomic<long long> done{0};
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<Session>> sessions;
    for (int c = 0; c < clients; ++c)
        sessions.push_back(plant.login());
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            try {
                long long rows = 0;
                while (!stop) {
                    readSummary(*sessions[std::size_t(c)], inventory, rows);
                    ++done;
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    if (writer) {
        threads.emplace_back([&] {
            try {
                auto session = plant.login();
                auto insert = session->prepare(
                    "insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura,"
                    " data_leitura) select min(id_inventario_produto), 1, 'M', sysdate"
                    " from korax_pcp.inventario_produto where id_inventario = :i");
                insert->bind("i", Value::integer(inventory));
                // A busy scanner line: a reading every 5 ms, far above a plant's pace.
                while (!stop) {
                    insert->execute();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    const double start = now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kWindowSeconds));
    const long long counted = done;
    const double elapsed = now() - start;
    stop = true;
    for (std::thread &t : threads)
        t.join();
    if (failures)
        throw std::runtime_error("a client of the throughput run failed");
    return double(counted) / elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    try {
        const Options options = bench::parseBenchOptions(argc, argv, "bench_pg_server");
        const char *host = std::getenv("KORAX_PG_HOST");
        if (!host || !*host) {
            std::fprintf(stderr, "# bench_pg_server: no PostgreSQL cluster (KORAX_PG_HOST); run it under"
                                 " scripts/pgcluster run\n");
            return 0;
        }
        Admin admin(host);
        const int products = options.quick ? 1000 : 10000;
        const QString dir = bench::generatedServer(
            options.dataRoot,
            QStringLiteral("summary-p%1-b%2-s1-w1").arg(products).arg(kBoxesPerProduct), products,
            kBoxesPerProduct, 1, true);
        auto embedded = Session::login(dir.toStdString(), bench::kUser, bench::kPassword);
        PgPlant plant(admin, products);
        auto pg = plant.login();
        long long embeddedRows = 0, pgRows = 0;
        const double embeddedTime = best(*embedded, largestInventory(*embedded), options.runs, embeddedRows);
        const long long inventory = largestInventory(*pg);
        const double pgTime = best(*pg, inventory, options.runs, pgRows);
        std::fprintf(stderr, "# %d products: %lld / %lld rows, embedded %.4f s, PostgreSQL %.4f s (best of %d)\n",
                     products, embeddedRows, pgRows, embeddedTime, pgTime, options.runs);
        std::printf("pg_summary_vs_embedded_%dk: %.2f (goal <= 2)\n", products / 1000, pgTime / embeddedTime);
        std::fflush(stdout);

        // A statement past the limits is refused before an engine works on it: the slower
        // of the two servers' refusals of a sum of a million terms.
        std::string sum = "select 1";
        for (int i = 0; i < 1000000; ++i)
            sum += "+1";
        sum += " x from dual";
        double refusal = 0;
        for (Session *session : {embedded.get(), pg.get()}) {
            for (int round = 0; round < 3; ++round) {
                const auto start = std::chrono::steady_clock::now();
                try {
                    session->prepare(sum)->execute();
                    throw std::runtime_error("a sum of a million terms ran");
                } catch (const korax::server::Error &) {
                }
                refusal = std::max(refusal,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
        }
        std::printf("million_term_chain_refused_s: %.3f (goal < 1)\n", refusal);
        std::fflush(stdout);

        // The clients read the 1,000-product plant, so each window counts many summaries.
        std::unique_ptr<PgPlant> small;
        const PgPlant *busy = &plant;
        if (products != 1000) {
            small = std::make_unique<PgPlant>(admin, 1000);
            busy = small.get();
        }
        auto probe = busy->login();
        const long long busyInventory = largestInventory(*probe);
        probe.reset();
        const double alone = throughput(*busy, busyInventory, 1, false);
        const double together = throughput(*busy, busyInventory, 8, true);
        std::fprintf(stderr, "# summaries per second: one client %.1f, 8 clients and a writer %.1f\n", alone, together);
        std::printf("pg_8_clients_summaries_vs_1: %.2f (goal >= 1.6)\n", together / alone);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_pg_server: %s\n", error.what());
        return 1;
    }
}
