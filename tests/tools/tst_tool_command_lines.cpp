// Every tool's --help and bad command lines, run as over SSH: no display, no Qt platform,
// nothing of the environment.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

ToolRun runBare(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment()); // no DISPLAY, no QT_QPA_PLATFORM
    process.start(QCoreApplication::applicationDirPath() + "/" + tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
    return {process.exitCode(), process.exitStatus(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const QStringList kTools{"korax-server", "inventory-summary", "korax-host", "korax-gallery"};

TEST(ToolCommandLineTest, HelpAnswersWithoutADisplay)
{
    for (const QString &tool : kTools) {
        for (const QString &help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const ToolRun run = runBare(tool, {help});
            EXPECT_EQ(run.status, QProcess::NormalExit) << tool.toStdString();
            EXPECT_EQ(run.exitCode, 0) << tool.toStdString() << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith("usage:")) << tool.toStdString() << run.out.toStdString();
            // The folder alone names no database; the help shows how to name one beside the socket.
            EXPECT_TRUE(run.out.contains("postgresql:///database?host=DIR")) << tool.toStdString() << run.out.toStdString();
            for (const QString &line : run.out.split('\n'))
                EXPECT_FALSE(line.endsWith(' ')) << tool.toStdString() << ": '" << line.toStdString() << "'";
        }
    }
}

TEST(ToolCommandLineTest, BadCommandLinesEndWithTwoAndTheReasonWithoutADisplay)
{
    const QStringList login{"--data", "/tmp/korax-no-such-server", "--user", "u", "--password", "pw-123456"};
    const struct
    {
        QString tool;
        QStringList arguments;
        const char *reason;
    } cases[] = {
        {"korax-server", QStringList{"sql", "--bogus", "1"}, "unknown argument: --bogus"},
        {"korax-server", QStringList{"init"} + login + QStringList{"--role-password", "r", "--demo", "--products", "4294967297"},
         "--products needs a whole number from 0 to 100000"},
        {"korax-server", QStringList{"init"} + login + QStringList{"--role-password", "r", "--demo", "--products", "2147483648"},
         "--products needs a whole number"},
        {"korax-server", QStringList{"init"} + login + QStringList{"--role-password", "r", "--demo", "--seed", "-1"},
         "--seed needs a whole number"},
        {"korax-server", QStringList{"init"} + login + QStringList{"--role-password", "r", "--products", "5"},
         "--products describes demo data"},
        {"korax-server", QStringList{"init"} + login + QStringList{"--role-password", "r", "--user", "v"},
         "--user is given twice"},
        {"korax-server", QStringList{"sql", "--format", "xml"} + login + QStringList{"select 1 from dual"},
         "--format needs table, tsv or csv"},
        {"korax-server", QStringList{"sql", "--continue"} + login + QStringList{"select 1 from dual"},
         "give a statement or a script, not both"},
        {"inventory-summary", login + QStringList{"--inventory", "3", "--pdf", "a.pdf", "--pdf", "b.pdf"},
         "--pdf is given twice"},
        {"inventory-summary", login + QStringList{"--inventory", "4294967297999", "--pdf", "a.pdf"},
         "--inventory needs an inventory number"},
        {"inventory-summary", login + QStringList{"--bogus"}, "unknown argument: --bogus"},
        {"korax-host", login + QStringList{"--language", "2", "--language", "3"}, "--language is given twice"},
        {"korax-host", login + QStringList{"--company", "4294967297"}, "--company needs a whole number from 0 to 999999"},
        {"korax-host", login + QStringList{"--nonmodal", "--nonmodal"}, "--nonmodal is given twice"},
        {"korax-gallery", login + QStringList{"--company", "9999999999", "lookup-word"}, "--company needs a whole number"},
        {"korax-gallery", login + QStringList{"--user", "v", "lookup-word"}, "--user is given twice"},
        {"korax-gallery", login + QStringList{"--language", "0", "lookup-word"}, "--language needs a whole number from 1 to 3"},
    };
    for (const auto &c : cases) {
        const ToolRun run = runBare(c.tool, c.arguments);
        const std::string what = c.tool.toStdString() + " " + c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, QProcess::NormalExit) << what;
        EXPECT_EQ(run.exitCode, 2) << what << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << what << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage:")) << what;
    }
}

TEST(ToolCommandLineTest, APasswordInTheServerUrlIsRefusedAndNeverShown)
{
    const QString secret = "admin-Pass-3321";
    const QStringList urls{"postgresql://korax_admin:" + secret + "@127.0.0.1:1/korax",
                           "postgresql://127.0.0.1:1/korax?sslmode=disable&password=" + secret};
    for (const QString &url : urls) {
        const struct
        {
            QString tool;
            QStringList arguments;
        } cases[] = {
            {"korax-server", {"init", "--server", url, "--user", "u", "--password", "pw-123456", "--role-password", "r"}},
            {"korax-server", {"sql", "--server", url, "select 1 from dual"}},
            {"inventory-summary", {"--server", url, "--user", "u", "--password", "p", "--inventory", "3", "--pdf", "a.pdf"}},
            {"korax-host", {"--server", url, "--user", "u", "--password", "p"}},
            {"korax-gallery", {"--server", url, "--user", "u", "--password", "p", "lookup-word"}},
        };
        for (const auto &c : cases) {
            const ToolRun run = runBare(c.tool, c.arguments);
            const std::string what = c.tool.toStdString() + " " + url.toStdString();
            EXPECT_EQ(run.exitCode, 2) << what << "\n" << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("may not hold a password")) << what << "\n" << run.err.toStdString();
            EXPECT_FALSE((run.out + run.err).contains(secret)) << what;
        }
    }
}

} // namespace
