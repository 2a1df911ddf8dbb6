#include "pgcluster.h"

#include <korax/server/init.h>

#include <QDir>

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korax::test {

namespace {

std::string s_reason;
std::unique_ptr<PgCluster> s_cluster;
bool s_tried = false;
std::atomic<int> s_counter{0};

// Runs scripts/pgcluster with its output in a file; works also while the process ends, when
// Qt's event machinery is gone.
std::string runScript(const std::vector<std::string> &args, bool &ok)
{
    ok = false;
    char outPath[] = "/tmp/korax-pgcluster-out.XXXXXX";
    const int out = mkstemp(outPath);
    if (out < 0)
        return "cannot create a temporary file";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    std::vector<std::string> words{KORAX_PGCLUSTER_SCRIPT};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid)
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(outPath);
    std::ostringstream text;
    text << in.rdbuf();
    unlink(outPath);
    std::string result = text.str();
    while (!result.empty() && (result.back() == '\n' || result.back() == ' '))
        result.pop_back();
    return result;
}

pg_conn *connect(const std::string &url)
{
    const char *keys[] = {"dbname", nullptr};
    const char *values[] = {url.c_str(), nullptr};
    pg_conn *conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the test cluster: " + why);
    }
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    return conn;
}

std::vector<std::vector<std::string>> run(pg_conn *conn, const std::string &sql,
                                          const std::vector<std::string> &params)
{
    std::vector<const char *> values;
    for (const std::string &p : params)
        values.push_back(p.c_str());
    PGresult *r = PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string why = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(sql + ": " + why);
    }
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < PQnfields(r); ++c)
            row.emplace_back(PQgetvalue(r, i, c));
        rows.push_back(std::move(row));
    }
    PQclear(r);
    return rows;
}

std::string escaped(pg_conn *conn, const std::string &name)
{
    char *q = PQescapeIdentifier(conn, name.data(), name.size());
    std::string result(q);
    PQfreemem(q);
    return result;
}

std::string literal(pg_conn *conn, const std::string &text)
{
    char *q = PQescapeLiteral(conn, text.data(), text.size());
    std::string result(q);
    PQfreemem(q);
    return result;
}

} // namespace

PgCluster *PgCluster::instance()
{
    if (s_tried)
        return s_cluster.get();
    s_tried = true;
    std::unique_ptr<PgCluster> cluster(new PgCluster);
    if (const char *host = std::getenv("KORAX_PG_HOST"); host && *host) {
        cluster->m_folder = host;
    } else {
        // A folder name short enough for a socket path.
        char pattern[] = "/tmp/korax-pgt.XXXXXX";
        if (!mkdtemp(pattern)) {
            s_reason = "cannot create a folder for a cluster";
            return nullptr;
        }
        bool ok = false;
        const std::string out = runScript({"start", pattern}, ok);
        if (!ok) {
            QDir(QString::fromUtf8(pattern)).removeRecursively();
            s_reason = "scripts/pgcluster could not start one: " + out;
            return nullptr;
        }
        cluster->m_folder = pattern;
        cluster->m_own = true;
    }
    try {
        PQfinish(connect(cluster->adminUrl("postgres")));
    } catch (const std::exception &e) {
        s_reason = e.what();
        return nullptr;
    }
    s_cluster = std::move(cluster);
    // Stopped also when a test fails: the process ends through exit().
    std::atexit([] { s_cluster.reset(); });
    return s_cluster.get();
}

std::string PgCluster::unavailableReason()
{
    return s_reason;
}

PgCluster::~PgCluster()
{
    if (!m_own)
        return;
    bool ok = false;
    runScript({"stop", m_folder}, ok);
    QDir(QString::fromStdString(m_folder)).removeRecursively();
}

std::string PgCluster::adminUrl(const std::string &database) const
{
    return "postgresql://postgres@/" + database + "?host=" + m_folder;
}

std::string PgCluster::userUrl(const std::string &database) const
{
    return "postgresql:///" + database + "?host=" + m_folder;
}

std::optional<std::string> PgCluster::log() const
{
    std::ifstream in(m_folder + "/postgres.log");
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PgTestDatabase::PgTestDatabase(PgCluster &cluster, const std::string &locale)
    : m_cluster(cluster)
    , m_name("korax_t" + std::to_string(getpid()) + "_" + std::to_string(++s_counter))
{
    pg_conn *postgres = connect(cluster.adminUrl("postgres"));
    try {
        // A locale other than the cluster's needs the empty template, as createdb --locale does.
        run(postgres,
            "CREATE DATABASE " + m_name
                + (locale.empty() ? std::string() : " TEMPLATE template0 LOCALE " + literal(postgres, locale)),
            {});
    } catch (...) {
        PQfinish(postgres);
        throw;
    }
    PQfinish(postgres);
    m_conn = connect(adminUrl());
}

PgTestDatabase::~PgTestDatabase()
{
    PQfinish(m_conn);
    try {
        pg_conn *postgres = connect(m_cluster.adminUrl("postgres"));
        PQclear(PQexec(postgres, ("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)").c_str()));
        for (const std::string &user : m_users)
            PQclear(PQexec(postgres, ("DROP ROLE IF EXISTS " + escaped(postgres, user)).c_str()));
        // The database's plant role, made by init.
        PQclear(PQexec(postgres, ("DROP ROLE IF EXISTS " + escaped(postgres, "korax_user_" + m_name)).c_str()));
        PQfinish(postgres);
    } catch (...) {
    }
}

std::string PgTestDatabase::uniqueUser(const std::string &stem)
{
    const std::string name = stem + "_" + m_name.substr(7);
    m_users.push_back(name);
    return name;
}

std::string PgTestDatabase::initPlant(const std::string &stem, const std::string &password,
                                      const std::string &rolePassword, int products, int boxesPerProduct,
                                      int inventories)
{
    korax::server::InitOptions init;
    init.server = adminUrl();
    init.user = uniqueUser(stem);
    init.password = password;
    init.rolePassword = rolePassword;
    init.demo = true;
    init.products = products;
    init.boxesPerProduct = boxesPerProduct;
    init.inventories = inventories;
    korax::server::initServer(init);
    return init.user;
}

std::vector<std::vector<std::string>> PgTestDatabase::admin(const std::string &sql,
                                                            const std::vector<std::string> &params)
{
    return run(m_conn, sql, params);
}

} // namespace korax::test
