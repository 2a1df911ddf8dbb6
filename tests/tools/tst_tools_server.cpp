// inventory-summary and korax-gallery pointed at a PostgreSQL server with --server.
#include "summaryoptions.h"
#include "usageerror.h"

#include "pgcluster.h"

#include <korax/server/error.h>
#include <korax/server/init.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SummaryOptionsTest, TakesADataDirectoryOrAServer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList login{"--user", "plant", "--password", "plant-pw", "--inventory", "3", "--pdf", "s.pdf"};
    const struct
    {
        QStringList arguments;
        const char *expected; // the server name, or "error: " and the start of the message
    } cases[] = {
        {QStringList{"--server", "postgresql://plant@db.plant:5432/korax"} + login,
         "postgresql://plant@db.plant:5432/korax"},
        {QStringList{"--server", "/run/korax"} + login, "postgresql://?host=/run/korax"},
        {QStringList{"--data", folder.path()} + login, ""}, // the folder itself, made absolute
        {login, "error: --data DIR or --server URL is required"},
        {QStringList{"--data", folder.path(), "--server", "/run/korax"} + login,
         "error: give --data DIR or --server URL, not both"},
        {QStringList{"--server", "korax-db:5432"} + login, "error: --server needs a postgresql:// URL"},
        {QStringList{"--server", "postgresql://plant:s3cret@db/korax"} + login,
         "error: the --server URL may not hold a password"},
        {QStringList{"--server", "postgresql://db/korax"} + login.mid(2), "error: --user U is required"},
        {QStringList{"--inventory", "3", "--server"}, "error: --server needs a value"},
    };
    for (const auto &c : cases) {
        std::string result;
        try {
            result = SummaryOptions::parse(c.arguments, {}, "role-pw").serverName.toStdString();
        } catch (const UsageError &error) {
            result = std::string("error: ") + error.what();
        }
        const std::string expected = *c.expected ? c.expected : QDir(folder.path()).absolutePath().toStdString();
        EXPECT_EQ(result.substr(0, expected.size()), expected) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.find("s3cret"), std::string::npos) << result;
    }
}

struct Run
{
    int exitCode = -1;
    QString err;
};

Run runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KORAX_ROLE_PASSWORD", "senha-do-papel");
    environment.remove("KORAX_PASSWORD");
    process.setProcessEnvironment(environment);
    // The tools are built beside this test program.
    process.start(QCoreApplication::applicationDirPath() + "/" + tool, arguments);
    if (!process.waitForFinished(120000))
        return {-1, process.errorString()};
    process.readAllStandardOutput();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Both tools, with the same server and log-in, end with the server's reason and exit code 1
// (a failure while running), write nothing and never show the password.
void expectRefusal(const QString &server, const QString &user, const char *reason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("never.pdf");
    const QStringList login{"--server", server, "--user", user, "--password", "senha-errada-2"};
    const struct
    {
        QString tool;
        QStringList arguments;
    } runs[] = {
        {"inventory-summary", login + QStringList{"--inventory", "1", "--pdf", pdf}},
        {"korax-gallery", login + QStringList{"lookup-word"}},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.tool.toStdString());
        const Run result = runTool(run.tool, run.arguments);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.startsWith(run.tool + ": ")) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(reason)) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("usage:")) << "not a command-line fault";
        EXPECT_FALSE(result.err.contains("senha-errada-2"));
        EXPECT_FALSE(result.err.contains("senha-do-papel"));
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(ToolsOnAServerTest, AServerThatIsDownIsAClearError)
{
    // No server listens in an empty folder, as when the server is stopped.
    QTemporaryDir down;
    ASSERT_TRUE(down.isValid());
    expectRefusal(down.path(), "operador", "ORA-12154");
}

TEST(ToolsOnAServerTest, ARefusedPasswordIsAClearError)
{
    KORAX_REQUIRE_PG_CLUSTER();
    korax::test::PgTestDatabase database(*korax::test::PgCluster::instance());
    // a user needs the database's server: none yet, none made
    EXPECT_THROW(korax::server::createUser(database.adminUrl(), database.uniqueUser("sem_servidor"), "senha-certa-1"),
                 korax::server::Error);
    const std::string user = database.initPlant("operador", "senha-certa-1", "papel-certo-1", 1, 1, 1);
    expectRefusal(QString::fromStdString(database.userUrl()), QString::fromStdString(user), "ORA-01017");
}

} // namespace
