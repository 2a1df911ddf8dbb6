// The inventory summary's statement on PostgreSQL against the embedded server on the same
// generated plant, for an inventory of each situation (open, counting, finished), in CPU time
// (this program's and the whole cluster's) over interleaved rounds; and 8 clients each printing
// summaries while one writes readings against one client alone, beside the machine's cores.
//
//   bench_pg_server [--quick] [--data-root DIR] [--runs N]
//
// Needs the throwaway cluster of scripts/pgcluster (KORAX_PG_HOST names its socket folder);
// scripts/bench runs it under one. Prints "NAME: VALUE (goal GOAL)" lines.

#include "benchoptions.h"
#include "cpuclock.h"
#include "generatedserver.h"
#include "sqlresource.h"

#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QCoreApplication>
#include <QString>

#include <libpq-fe.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using korax::server::Session;
using korax::server::Value;

namespace {

constexpr int kBoxesPerProduct = 100;
// Length of each throughput window; 40 summaries counted in 4 s come out as 10 per second.
constexpr double kWindowSeconds = 4.0;

using Options = bench::BenchOptions;

// Wall time, since PostgreSQL works in processes of its own and a CPU clock of this process would
// miss them. The steady clock does not jump when the system time is set.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The cluster's superuser, for the bench's own database and user.
class Admin
{
public:
    explicit Admin(const std::string &host, const std::string &db = "postgres")
        : m_host(host)
    {
        const char *keys[] = {"host", "user", "dbname", nullptr};
        const char *values[] = {host.c_str(), "postgres", db.c_str(), nullptr};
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
    std::string scalar(const std::string &sql)
    {
        PGresult *r = PQexec(m_conn, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        const std::string value = ok ? PQgetvalue(r, 0, 0) : "";
        const std::string why = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error(sql + ": " + why);
        return value;
    }
    const std::string &host() const { return m_host; }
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
        init.seed = 1; // the embedded server's plant
        init.singleWarehouse = 1;
        korax::server::initServer(init);
        // A plant's tables have long been vacuumed when its reports run: the vacuum that
        // fresh rows start would otherwise run beside the timed statements and count as
        // the cluster's CPU.
        Admin(m_admin.host(), m_db).exec("VACUUM (ANALYZE)");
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

// utime + stime (and, with children, cutime + cstime) of a process, in seconds.
double procCpuSeconds(const std::string &pid, bool children, long long *parent = nullptr)
{
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    // the command is in parentheses and may hold spaces: fields count from its end
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    long long ppid = 0, skip = 0, utime = 0, stime = 0, cutime = 0, cstime = 0;
    fields >> state >> ppid;
    for (int i = 0; i < 9; ++i)
        fields >> skip;
    fields >> utime >> stime >> cutime >> cstime;
    if (parent)
        *parent = ppid;
    const double tick = double(sysconf(_SC_CLK_TCK));
    return double(utime + stime + (children ? cutime + cstime : 0)) / tick;
}

// The CPU seconds the whole cluster spent: its postmaster with the children it has reaped
// (parallel workers among them) and every child still running (the backends).
class ClusterCpu
{
public:
    explicit ClusterCpu(Admin &admin)
    {
        long long postmaster = 0;
        procCpuSeconds(admin.scalar("SELECT pg_backend_pid()"), false, &postmaster);
        m_postmaster = postmaster;
    }
    double seconds() const
    {
        double total = procCpuSeconds(std::to_string(m_postmaster), true);
        DIR *proc = opendir("/proc");
        if (!proc)
            throw std::runtime_error("cannot read /proc");
        while (const dirent *entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            long long parent = 0;
            const double cpu = procCpuSeconds(entry->d_name, false, &parent);
            if (parent == m_postmaster)
                total += cpu;
        }
        closedir(proc);
        return total;
    }

private:
    long long m_postmaster = 0;
};

// The CPUs this program may run on (an affinity mask narrows them).
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Keeps the reads from being optimised away.
volatile double g_sink = 0;

// The summary as the report window runs it.
const std::string &summarySql()
{
    // Read once, on first use; C++ makes this initialisation safe when several client threads
    // arrive together.
    static const std::string sql =
        reportSqlLines(QStringLiteral("Q_Relatorio.sql")).join(QLatin1Char('\n')).trimmed().toStdString();
    return sql;
}

struct Situation
{
    const char *name;
    int code; // INVENTARIO.SITUACAO
};
constexpr Situation kSituations[] = {{"open", 0}, {"counting", 1}, {"finished", 2}};

// The first inventory in a situation.
long long inventoryIn(Session &session, int situation)
{
    auto s = session.prepare("select min(id_inventario) from korax_pcp.inventario where situacao = :s");
    s->bind("s", Value::integer(situation));
    s->execute();
    if (!s->next() || s->value(0).isNull())
        throw std::runtime_error("the plant holds no inventory in situation " + std::to_string(situation));
    return s->value(0).asInteger();
}

// The inventory with the most products.
long long largestInventory(Session &session)
{
    // The second sort key settles ties by the lower id: if inventories 1 and 2 both hold 500
    // products, 1 is chosen, so repeated calls pick the same one.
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
    // The clock covers prepare, bind, execute and fetching, so the figure is the whole cost of one
    // summary.
    const double start = now();
    auto s = session.prepare(summarySql());
    s->bind("ID_INVENTARIO", Value::integer(inventory));
    s->execute();
    double checksum = 0;
    rows = 0;
    while (s->next()) {
        for (int c = 0; c < int(s->columns().size()); ++c) {
            const Value v = s->value(c);
            // Text adds its length and other types their number, so each field is really fetched
            // and not just stepped over.
            checksum += v.type() == Value::Type::Text ? double(v.asText().size()) : v.asDouble();
        }
        ++rows;
    }
    g_sink = checksum;
    return now() - start;
}

// Summaries per second of `clients` sessions at once, with a writer adding readings or not.
double throughput(const PgPlant &plant, long long inventory, int clients, bool writer)
{
    // These three are shared by all threads: stop ends their loops, done counts finished
    // summaries, failures counts threads that gave up.
    std::atomic<bool> stop{false};
    std::atomic<long long> done{0};
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<Session>> sessions;
    // Logging in here keeps connection time out of the window, and a failed login throws while no
    // thread is running yet.
    for (int c = 0; c < clients; ++c)
        sessions.push_back(plant.login());
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // c is captured by value because the loop changes it while the thread runs; the rest can
        // be references, since the threads are joined before those variables go.
        threads.emplace_back([&, c] {
            // An exception that leaves a thread function ends the whole program, so it is counted
            // here and reported after the join.
            try {
                long long rows = 0;
                while (!stop) {
                    readSummary(*sessions[std::size_t(c)], inventory, rows);
                    // Counted only after the last row is read, so a summary still under way when
                    // the window closes adds nothing.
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
                // min() without a group by yields exactly one row, so each execute adds one
                // reading, on the inventory's lowest product entry. The statement is prepared once
                // and only executed in the loop.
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
    // The count and the time are taken before stop is set, so summaries that finish while the
    // threads wind down are left out. The measured time is used instead of 4 s because a sleep may
    // overrun.
    const long long counted = done;
    const double elapsed = now() - start;
    stop = true;
    // Join before looking at failures: throwing while a thread is still joinable would end the
    // program.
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
        const ClusterCpu cluster(admin);

        // Round by round, each situation on each server in turn: the load of the machine
        // falls on both sides alike.
        struct Side
        {
            long long inventory = 0;
            long long rows = 0;
            std::vector<double> seconds;
        };
        Side sides[std::size(kSituations)][2];
        for (std::size_t k = 0; k < std::size(kSituations); ++k) {
            sides[k][0].inventory = inventoryIn(*embedded, kSituations[k].code);
            sides[k][1].inventory = inventoryIn(*pg, kSituations[k].code);
        }
        for (int round = -1; round < options.runs; ++round) { // round -1 warms the caches
            for (std::size_t k = 0; k < std::size(kSituations); ++k) {
                for (int onPg = 0; onPg < 2; ++onPg) {
                    Side &side = sides[k][onPg];
                    const double before = bench::processCpuSeconds() + (onPg ? cluster.seconds() : 0);
                    readSummary(onPg ? *pg : *embedded, side.inventory, side.rows);
                    const double spent = bench::processCpuSeconds() + (onPg ? cluster.seconds() : 0) - before;
                    if (round >= 0)
                        side.seconds.push_back(spent);
                }
            }
        }
        for (std::size_t k = 0; k < std::size(kSituations); ++k) {
            const Side &e = sides[k][0], &p = sides[k][1];
            if (e.rows != p.rows)
                throw std::runtime_error(std::string("the ") + kSituations[k].name
                                         + " inventory's summary differs in rows between the servers");
            std::fprintf(stderr,
                         "# %d products, %s inventory %lld: %lld rows, CPU embedded %.4f s, PostgreSQL"
                         " (client and cluster) %.4f s (medians of %d)\n",
                         products, kSituations[k].name, p.inventory, p.rows, bench::medianOf(e.seconds),
                         bench::medianOf(p.seconds), options.runs);
            std::printf("pg_summary_vs_embedded_%dk_%s: %.2f (goal <= 1.5)\n", products / 1000,
                        kSituations[k].name, bench::medianOf(p.seconds) / bench::medianOf(e.seconds));
        }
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
        const int cores = usableCores();
        std::printf("pg_8_clients_summaries_vs_1: %.2f (goal >= %.2f, 0.85 x min(%d cores, 8))\n",
                    together / alone, 0.85 * std::min(cores, 8), cores);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_pg_server: %s\n", error.what());
        return 1;
    }
}
