#include "pg_fixture.h"
#include "pgcluster.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QProcessEnvironment>
#include <QThread>

#include <libpq-fe.h>

namespace korax::server::test {
namespace {

struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

class PgToolTest : public PgFixture
{
protected:
    ToolRun tool(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORAX_ROLE_PASSWORD", kRolePassword);
        env.insert("KORAX_PASSWORD", kPassword);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromUtf8(KORAX_SERVER_TOOL), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    QString admin() const { return QString::fromStdString(m_db->adminUrl()); }
    QString userUrl() const { return QString::fromStdString(m_db->userUrl()); }
    QString user() const { return QString::fromStdString(m_user); }
    long long products() { return std::stoll(m_db->admin("select count(*) from korax_ven.produto")[0][0]); }
};

TEST_F(PgToolTest, initFillsTheServerAndSqlRunsStatementsThereAsThePlantUser)
{
    const ToolRun init = tool({"init", "--server", admin(), "--demo", "--products", "12", "--boxes", "5",
                               "--inventories", "3", "--seed", "3", "--user", user()});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_NE(init.out.find("with demo data (12 products"), std::string::npos) << init.out;
    EXPECT_EQ(init.out.find(kPassword), std::string::npos);
    EXPECT_EQ(products(), 12);

    const ToolRun sql = tool({"sql", "--server", userUrl(), "--user", user(), "--bind", "limite=3",
                              "select codigo_almoxarifado, nome from korax_mat.almoxarifado"
                              " where codigo_almoxarifado < :limite order by 1"});
    ASSERT_EQ(sql.exitCode, 0) << sql.err;
    EXPECT_EQ(sql.out.substr(0, sql.out.find('\n')), "CODIGO_ALMOXARIFADO  NOME");
    EXPECT_NE(sql.out.find("                  1  Câmara"), std::string::npos) << sql.out;

    const ToolRun unbound = tool({"sql", "--server", userUrl(), "--user", user(), "select :x from dual"});
    EXPECT_EQ(unbound.exitCode, 1);
    EXPECT_NE(unbound.err.find("ORA-01008"), std::string::npos) << unbound.err;

    // a second init changes nothing
    const ToolRun again = tool({"init", "--server", admin(), "--demo", "--user", "outro_usuario"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("ORA-01501"), std::string::npos) << again.err;
    EXPECT_EQ(products(), 12);
    EXPECT_TRUE(m_db->admin("select 1 from pg_roles where rolname = 'outro_usuario'").empty());
}

TEST_F(PgToolTest, badServersAndPasswordsAreClearErrors)
{
    const ToolRun down = tool({"sql", "--server", "/tmp/korax-sem-servidor", "select 1 from dual"});
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_EQ(down.err.rfind("ORA-12154:", 0), 0u) << down.err;
    const ToolRun both = tool({"sql", "--server", admin(), "--data", "/tmp/x", "select 1 from dual"});
    EXPECT_EQ(both.exitCode, 2);

    ASSERT_EQ(tool({"init", "--server", admin(), "--user", user()}).exitCode, 0);
    const ToolRun refused = tool({"sql", "--server", userUrl(), "--user", user(), "--password", "errada-123",
                                  "select 1 from dual"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "ORA-01017: invalid username/password; logon denied\n");
}

// Names are outside input: quoted by the server's client library, never pasted into SQL.
TEST_F(PgToolTest, aUserNameWithQuotesIsJustAName)
{
    const std::string odd = m_db->uniqueUser("o'brien\"; drop schema korax_ven cascade; --");
    const ToolRun init = tool({"init", "--server", admin(), "--user", QString::fromStdString(odd)});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_EQ(m_db->admin("select count(*) from pg_roles where rolname = $1", {odd})[0][0], "1");
    EXPECT_EQ(m_db->admin("select count(*) from pg_namespace where nspname = 'korax_ven'")[0][0], "1");
    const ToolRun sql = tool({"sql", "--server", userUrl(), "--user", QString::fromStdString(odd),
                              "select count(*) from korax_ven.produto"});
    EXPECT_EQ(sql.exitCode, 0) << sql.err;

    // an init that fails half way (its user exists) leaves the database as it was
    korax::test::PgTestDatabase second(*korax::test::PgCluster::instance());
    const ToolRun failed = tool({"init", "--server", QString::fromStdString(second.adminUrl()), "--demo",
                                 "--user", QString::fromStdString(odd)});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("ORA-01920"), std::string::npos) << failed.err;
    EXPECT_EQ(second.admin("select count(*) from pg_namespace where nspname like 'korax%'")[0][0], "0");
}

TEST_F(PgToolTest, aClientThatDiesLeavesNoBackendWorkingForIt)
{
    initPg(true, 4, 2, 1);
    // a second connection holds the lock the client's statement waits on, and keeps it
    // until the end of the test: the backend must end without it
    PGconn *locker = PQconnectdb(m_db->adminUrl().c_str());
    ASSERT_EQ(PQstatus(locker), CONNECTION_OK);
    PQclear(PQexec(locker, "BEGIN; LOCK TABLE korax_pcp.inventario IN ACCESS EXCLUSIVE MODE"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORAX_PASSWORD", kPassword);
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QString::fromUtf8(KORAX_SERVER_TOOL),
                 {"sql", "--server", userUrl(), "--user", user(), "select count(*) from korax_pcp.inventario"});
    ASSERT_TRUE(client.waitForStarted());
    const std::string waiting = "select count(*) from pg_stat_activity where usename = $1 and wait_event_type = 'Lock'";
    const std::string present = "select count(*) from pg_stat_activity where usename = $1";
    auto poll = [&](const std::string &sql, const std::string &wanted) {
        for (int i = 0; i < 300 && m_db->admin(sql, {m_user})[0][0] != wanted; ++i)
            QThread::msleep(50);
        return m_db->admin(sql, {m_user})[0][0];
    };
    ASSERT_EQ(poll(waiting, "1"), "1") << "the client's statement waits on the lock";
    client.kill();
    client.waitForFinished();
    EXPECT_EQ(poll(present, "0"), "0") << "the backend of a killed client still waits, with the lock still held";
    PQclear(PQexec(locker, "ROLLBACK"));
    PQfinish(locker);
}

struct Command
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

Command runCommand(const QString &program, const QStringList &args,
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(240000))
        return {-1, {}, p.errorString().toStdString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

// The README's throwaway-cluster trial, twice in a row: its last step leaves nothing behind
// that would stop the next paste.
TEST(PgTrialTest, TheThrowawayClusterTrialRunsTwiceInARow)
{
    KORAX_REQUIRE_PG_CLUSTER();
    if (QStandardPaths::findExecutable("createdb").isEmpty())
        GTEST_SKIP() << "createdb is not installed";
    // Straight under /tmp: the cluster's own user must reach the folder.
    const QString dir = QStringLiteral("/tmp/korax-trial-%1").arg(QCoreApplication::applicationPid());
    const QString script = QStringLiteral(KORAX_PGCLUSTER_SCRIPT);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORAX_PASSWORD", "demo-senha-1");
    env.insert("KORAX_ROLE_PASSWORD", "papel-senha-1");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const Command start = runCommand(script, {"start", dir});
        ASSERT_EQ(start.exitCode, 0) << start.err;
        const Command created = runCommand("createdb", {"-h", dir, "-U", "postgres", "korax"});
        EXPECT_EQ(created.exitCode, 0) << created.err;
        const Command init = runCommand(QString::fromUtf8(KORAX_SERVER_TOOL),
                                        {"init", "--server", "postgresql://postgres@/korax?host=" + dir, "--user",
                                         "demo", "--demo"},
                                        env);
        EXPECT_EQ(init.exitCode, 0) << init.err;
        // The socket-folder form with its database named; the trial's inventory 3 is finished.
        const Command sql = runCommand(QString::fromUtf8(KORAX_SERVER_TOOL),
                                       {"sql", "--server", "postgresql:///korax?host=" + dir, "--user", "demo",
                                        "--format", "csv",
                                        "select situacao from korax_pcp.inventario where id_inventario = 3"},
                                       env);
        EXPECT_EQ(sql.exitCode, 0) << sql.err;
        EXPECT_EQ(sql.out, "SITUACAO\n2\n");
        // The folder alone names no database: libpq takes the user's name, and says so.
        const Command folder = runCommand(QString::fromUtf8(KORAX_SERVER_TOOL),
                                          {"sql", "--server", dir, "--user", "demo", "select 1 x from dual"}, env);
        EXPECT_EQ(folder.exitCode, 1);
        EXPECT_NE(folder.err.find("database \"demo\" does not exist"), std::string::npos) << folder.err;

        const Command removed = runCommand(script, {"remove", dir});
        EXPECT_EQ(removed.exitCode, 0) << removed.err;
        EXPECT_FALSE(QFileInfo::exists(dir));
    }
    // remove takes only a folder of its own.
    QTemporaryDir other;
    QFile kept(other.filePath("kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const Command refused = runCommand(script, {"remove", other.path()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("holds no cluster"), std::string::npos) << refused.err;
    EXPECT_TRUE(QFileInfo::exists(other.filePath("kept")));
}

} // namespace
} // namespace korax::server::test
