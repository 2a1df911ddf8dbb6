#include "server_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace korax::server::test {
namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class ServerToolTest : public ServerFixture
{
protected:
    ToolRun tool(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_tmp.path());
        p.start(QString::fromUtf8(KORAX_SERVER_TOOL), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QStringList credentials() const
    {
        return {"--data", QString::fromStdString(dataDir()), "--user", kUser, "--password", kPassword};
    }

    void initWithTool()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORAX_ROLE_PASSWORD", kRolePassword);
        const ToolRun r = tool(QStringList{"init", "--demo", "--products", "12", "--boxes", "5",
                                           "--inventories", "3", "--seed", "3"}
                                   + credentials(),
                               env);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(kPassword));
        EXPECT_FALSE(r.out.contains(kRolePassword));
    }
};

TEST_F(ServerToolTest, initNeedsARolePassword)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KORAX_ROLE_PASSWORD");
    const ToolRun r = tool(QStringList{"init"} + credentials(), env);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("role-password")) << r.err.toStdString();
}

TEST_F(ServerToolTest, sqlPrintsAnAlignedTableWithBoundValues)
{
    initWithTool();
    const ToolRun r = tool(QStringList{"sql"} + credentials()
                           + QStringList{"--bind", "codigo=2",
                                         "select codigo_almoxarifado, nome from korax_mat.almoxarifado"
                                         " where codigo_almoxarifado <= :codigo order by 1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[0], "CODIGO_ALMOXARIFADO  NOME");
    EXPECT_TRUE(lines[1].startsWith("-------------------  ----"));
    EXPECT_EQ(lines[2], "                  1  Câmara Fria 01 - Bovinos");
    EXPECT_EQ(lines[3], "                  2  Câmara Fria 02 - Suínos");
}

TEST_F(ServerToolTest, aBoundTextIsNeverPartOfTheStatement)
{
    initWithTool();
    const ToolRun r = tool(QStringList{"sql"} + credentials()
                           + QStringList{"--bind", "nome=x' or '1'='1",
                                         "select count(*) n from korax_mat.almoxarifado where nome = :nome"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].trimmed(), "0");
}

TEST_F(ServerToolTest, wordsThatAreNoFiniteNumberBindAsText)
{
    initWithTool();
    // A NaN or infinite number would not read back as the word itself.
    for (const char *value : {"nan", "NaN", "Infinity", "-inf", "0x10", "1e999", "12"}) {
        const ToolRun r = tool(QStringList{"sql"} + credentials()
                               + QStringList{"--bind", QString("v=") + value, "select :v || '|' x from dual"});
        ASSERT_EQ(r.exitCode, 0) << value << ": " << r.err.toStdString();
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
        EXPECT_EQ(lines[2].trimmed(), QString(value) + "|");
    }
}

TEST_F(ServerToolTest, ctrlCStopsTheRunningStatementCleanly)
{
    initWithTool();
    QProcess p;
    p.start(QString::fromUtf8(KORAX_SERVER_TOOL),
            QStringList{"sql"} + credentials()
                + QStringList{"with t (n) as (select 1 from dual union all select n + 1 from t"
                              " where n < 1000000000) select count(*) from t"});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_FALSE(p.waitForFinished(1500));  // still counting
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).trimmed(), "ORA-01013: user requested cancel of current operation");
}

// A data folder mounted read-only (a plant's backup copy, a full remount after a disk
// fault) is named with its cause, not reported as an internal error.
TEST_F(ServerToolTest, aReadOnlyDataFolderIsNamedWithItsCause)
{
    initWithTool();
    const QString dir = QString::fromStdString(dataDir());
    const QString quotedDir = "'" + dir + "'";
    // A private mount namespace keeps the read-only mount to this one command.
    const QString script = "mount --bind " + quotedDir + " " + quotedDir + " && mount -o remount,bind,ro " + quotedDir
                           + " || exit 99; exec \"$0\" \"$@\"";
    QProcess p;
    p.start("unshare", QStringList{"-m", "sh", "-c", script, QString::fromUtf8(KORAX_SERVER_TOOL), "sql"} + credentials()
                           + QStringList{"select count(*) n from korax_ven.produto"});
    if (!p.waitForFinished(60000) || p.exitCode() == 99 || p.error() == QProcess::FailedToStart)
        GTEST_SKIP() << "no private read-only mount here (it needs root)";
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(dir) && err.contains("read-only")) << err.toStdString();
    EXPECT_FALSE(err.contains("ORA-00600")) << err.toStdString();
}

TEST_F(ServerToolTest, serverErrorsGoToStandardErrorWithExitCodeOne)
{
    initWithTool();
    ToolRun r = tool(QStringList{"sql"} + credentials() + QStringList{"select * from korax_pcp.nada"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "ORA-00942: table or view does not exist");
    EXPECT_TRUE(r.out.isEmpty());

    r = tool({"sql", "--data", QString::fromStdString(dataDir()), "--user", kUser, "--password",
              "errada", "select 1 from dual"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "ORA-01017: invalid username/password; logon denied");

    r = tool(QStringList{"sql"} + credentials()
             + QStringList{"update korax_mat.almoxarifado set nome = nome where codigo_almoxarifado < 3"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), "2 rows affected.");
}

TEST_F(ServerToolTest, helpShortPasswordsAndUnboundPlaceholders)
{
    for (const QString &help : {QString("--help"), QString("-h")}) {
        const ToolRun r = tool({help});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains("korax-server init")) << r.out.toStdString();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORAX_ROLE_PASSWORD", kRolePassword);
    ToolRun r = tool({"init", "--data", QString::fromStdString(dataDir()), "--user", kUser, "--password", "1234567"}, env);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("at least 8 characters")) << r.err.toStdString();
    // a PostgreSQL URL given as a data directory is refused, not taken as the other engine
    r = tool({"sql", "--data", "postgresql://db/korax", "--user", kUser, "--password", kPassword, "select 1 from dual"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--data names a data directory")) << r.err.toStdString();

    initWithTool();
    r = tool(QStringList{"sql"} + credentials()
             + QStringList{"--bind", "A=1", "select :a + :b x from dual"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "ORA-01008: not all variables bound");
    r = tool(QStringList{"sql"} + credentials() + QStringList{"--bind", "a=1", "--bind", "b=2", "select :a + :B x from dual"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("3")) << r.out.toStdString();
}

} // namespace
} // namespace korax::server::test
