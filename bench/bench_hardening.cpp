// Costs that must not tell or grow: binding grows linearly with the number of distinct
// binds, and a log-in refused for an unknown user costs what a wrong password costs.
//
//   bench_hardening [--quick]
//
// Prints "NAME: VALUE (goal GOAL)" lines.

#include <korax/db/database.h>
#include <korax/db/param.h>
#include <korax/db/query.h>

#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char *kUser = "bench";
const char *kPassword = "bench-password";

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Statement text, parameters, binding and one execution with `count` distinct binds.
double bindCost(int count)
{
    QString sql = QStringLiteral("select count(*) n from dual where 1 in (");
    for (int i = 0; i < count; ++i)
        sql += (i ? QStringLiteral(", :b") : QStringLiteral(":b")) + QString::number(i);
    sql += QLatin1Char(')');
    const auto start = std::chrono::steady_clock::now();
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Bench"));
    query.setSqlText(sql);
    for (int i = 0; i < count; ++i)
        query.paramByName(QStringLiteral("B") + QString::number(i)).setAsInteger(i);
    query.open();
    query.close();
    return seconds(start);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Figures are read by scripts: a "." decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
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
        double smallCost = 1e30, largeCost = 1e30;
        for (int run = 0; run < 3; ++run) {
            smallCost = std::min(smallCost, bindCost(small));
            largeCost = std::min(largeCost, bindCost(small * 10));
        }
        std::fprintf(stderr, "# %d binds %.4f s, %d binds %.4f s\n", small, smallCost, small * 10, largeCost);
        std::printf("binds_10x_vs_1x: %.2f (goal <= 15)\n", largeCost / smallCost);
        std::fflush(stdout);

        loginCost(dataDir, "nobody");  // the unknown user's hash is made once
        double unknown = 1e30, wrong = 1e30;
        for (int run = 0; run < (quick ? 3 : 7); ++run) {
            unknown = std::min(unknown, loginCost(dataDir, "nobody"));
            wrong = std::min(wrong, loginCost(dataDir, kUser));
        }
        std::fprintf(stderr, "# refused log-in: unknown user %.4f s, wrong password %.4f s\n", unknown, wrong);
        std::printf("login_unknown_user_vs_wrong_password: %.2f (goal 0.8 .. 1.25)\n", unknown / wrong);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_hardening: %s\n", error.what());
        return 1;
    }
}
