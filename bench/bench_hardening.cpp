// Costs that must not tell or grow: binding grows linearly with the number of distinct
// binds (no faster than SQLite's own prepare of the same statement grows), and a log-in
// refused for an unknown user costs what a wrong password costs, each timed as the first
// log-in of a fresh process, as an outsider trying names would meet it (later refusals of
// one process wait on purpose).
//
//   bench_hardening [--quick]
//   bench_hardening --refused-login DATADIR USER   (one refused log-in; prints its seconds)
//
// Prints "NAME: VALUE (goal GOAL)" lines.

#include <korax/db/database.h>
#include <korax/db/param.h>
#include <korax/db/query.h>

#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <clocale>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char *kUser = "bench";
const char *kPassword = "bench-password";

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Statement text, parameters, binding and one execution with `count` distinct binds,
// in CPU seconds.
double bindCost(int count)
{
    QString sql = QStringLiteral("select count(*) n from dual where 1 in (");
    for (int i = 0; i < count; ++i)
        sql += (i ? QStringLiteral(", :b") : QStringLiteral(":b")) + QString::number(i);
    sql += QLatin1Char(')');
    const double start = cpuSeconds();
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Bench"));
    query.setSqlText(sql);
    for (int i = 0; i < count; ++i)
        query.paramByName(QStringLiteral("B") + QString::number(i)).setAsInteger(i);
    query.open();
    query.close();
    return cpuSeconds() - start;
}

// The same statement prepared, bound and run by SQLite alone: how fast SQLite's own
// work grows with the list, which the server cannot do better than.
double bareBindCost(sqlite3 *db, int count)
{
    std::string sql = "SELECT count(*) FROM (SELECT 'X' AS dummy) WHERE 1 IN (";
    for (int i = 0; i < count; ++i)
        sql += i ? ", ?" : "?";
    sql += ')';
    const double start = cpuSeconds();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < count; ++i)
        sqlite3_bind_int(stmt, i + 1, i);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return cpuSeconds() - start;
}

double loginCost(const std::string &dataDir, const char *user)
{
    const auto start = std::chrono::steady_clock::now();
    try {
        korax::server::Session::login(dataDir, user, "not-the-password");
    } catch (const korax::server::Error &) {
    }
    return seconds(start);
}

// One refused log-in in a process of its own.
double freshLoginCost(const std::string &dataDir, const char *user)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--refused-login"), QString::fromStdString(dataDir), QString::fromUtf8(user)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the log-in child failed: " + child.readAllStandardError().toStdString());
    bool ok = false;
    const double cost = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error("the log-in child printed no time");
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    if (argc == 4 && std::strcmp(argv[1], "--refused-login") == 0) {
        std::printf("%.6f\n", loginCost(argv[2], argv[3]));
        return 0;
    }
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    try {
        QTemporaryDir dir;
        const std::string dataDir = dir.filePath(QStringLiteral("server")).toStdString();
        korax::server::InitOptions options;
        options.dataDir = dataDir;
        options.user = kUser;
        options.password = kPassword;
        options.rolePassword = "bench-role";
        korax::server::initServer(options);

        korax::db::Database database;
        database.setDatabaseName(QStringLiteral("Bench"));
        database.setParams({QStringLiteral("SERVER NAME=") + QString::fromStdString(dataDir),
                            QStringLiteral("USER NAME=") + kUser, QStringLiteral("PASSWORD=") + kPassword});
        database.open();

        const int small = quick ? 800 : 1600;
        sqlite3 *bare = nullptr;
        sqlite3_open(":memory:", &bare);
        std::vector<double> ours1, ours10, bare1, bare10;
        for (int run = 0; run < 5; ++run) {
            ours1.push_back(bindCost(small));
            ours10.push_back(bindCost(small * 10));
            bare1.push_back(bareBindCost(bare, small));
            bare10.push_back(bareBindCost(bare, small * 10));
        }
        sqlite3_close(bare);
        const double ours = median(ours10) / median(ours1);
        const double sqliteGrowth = median(bare10) / median(bare1);
        std::fprintf(stderr, "# %d binds %.4f s, %d binds %.4f s (CPU); SQLite alone %.4f s, %.4f s\n", small,
                     median(ours1), small * 10, median(ours10), median(bare1), median(bare10));
        std::printf("binds_10x_vs_1x: %.2f (goal <= 15)\n", ours);
        std::printf("binds_growth_vs_sqlite_growth: %.2f (goal <= 1.3)\n", ours / sqliteGrowth);
        std::fflush(stdout);

        // Rounds of one of each, the order turned every round.
        std::vector<double> unknown, wrong;
        for (int round = 0; round < (quick ? 7 : 15); ++round) {
            if (round % 2 == 0) {
                unknown.push_back(freshLoginCost(dataDir, "nobody"));
                wrong.push_back(freshLoginCost(dataDir, kUser));
            } else {
                wrong.push_back(freshLoginCost(dataDir, kUser));
                unknown.push_back(freshLoginCost(dataDir, "nobody"));
            }
        }
        std::fprintf(stderr, "# refused first log-in of a process (medians): unknown user %.4f s, wrong password %.4f s\n",
                     median(unknown), median(wrong));
        std::printf("login_unknown_user_vs_wrong_password: %.2f (goal 0.8 .. 1.25)\n", median(unknown) / median(wrong));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_hardening: %s\n", error.what());
        return 1;
    }
}
