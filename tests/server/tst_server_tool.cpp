#include "server_fixture.h"

#include <QFile>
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
    ToolRun tool(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                 const QByteArray &input = {})
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_tmp.path());
        p.start(QString::fromUtf8(KORAX_SERVER_TOOL), args);
        p.write(input);
        p.closeWriteChannel();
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
        // An administrator who meant another role password sees which one was used.
        EXPECT_TRUE(r.out.contains("The password of the role KORAX_USER came from KORAX_ROLE_PASSWORD."))
            << r.out.toStdString();
    }

    ToolRun script(const QStringList &options, const QByteArray &statements)
    {
        return tool(QStringList{"sql"} + credentials() + options, QProcessEnvironment::systemEnvironment(),
                    statements);
    }
};

// A script's output as a program reads it: rows of fields.
std::vector<QStringList> readTsv(const QString &text)
{
    std::vector<QStringList> rows;
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        QStringList fields;
        for (QString field : line.split('\t')) {
            QString plain;
            for (qsizetype i = 0; i < field.size(); ++i) {
                if (field[i] == '\\' && i + 1 < field.size()) {
                    const QChar c = field[++i];
                    plain += c == 't' ? QChar('\t') : c == 'n' ? QChar('\n') : c == 'r' ? QChar('\r') : c;
                } else {
                    plain += field[i];
                }
            }
            fields.append(plain);
        }
        rows.push_back(fields);
    }
    return rows;
}

std::vector<QStringList> readCsv(const QString &text)
{
    std::vector<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += c;
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.append(field);
            field.clear();
        } else if (c == '\n') {
            fields.append(field);
            field.clear();
            rows.push_back(fields);
            fields.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

TEST_F(ServerToolTest, aScriptRunsInOneSessionAndEachFormatReadsBack)
{
    initWithTool();
    // The block sets the session's NLS; the query after it writes its number with them.
    const QByteArray statements = "BEGIN KORAX.SET_NLS_PARAMETERS; END;\n"
                                  "/\n"
                                  "select 2.5 valor, null nada, 'a,b \"c\"' || chr(9) || 'd' texto,\n"
                                  "       codigo_almoxarifado codigo\n"
                                  "  from korax_mat.almoxarifado where codigo_almoxarifado <= :ate order by 4;\n";
    const std::vector<QStringList> expected{
        {"VALOR", "NADA", "TEXTO", "CODIGO"},
        {"2,5", "", "a,b \"c\"\td", "1"},
        {"2,5", "", "a,b \"c\"\td", "2"},
    };
    const struct
    {
        const char *format;
        std::vector<QStringList> (*read)(const QString &);
    } formats[] = {{"tsv", readTsv}, {"csv", readCsv}};
    for (const auto &f : formats) {
        const ToolRun r = script({"--format", f.format, "--bind", "ate=2"}, statements);
        ASSERT_EQ(r.exitCode, 0) << f.format << ": " << r.err.toStdString();
        EXPECT_EQ(f.read(r.out), expected) << f.format << ":\n" << r.out.toStdString();
    }

    // Each statement on its own has the session's first NLS.
    const ToolRun alone = tool(QStringList{"sql"} + credentials()
                               + QStringList{"--format", "csv", "select 2.5 valor from dual"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_EQ(readCsv(alone.out), (std::vector<QStringList>{{"VALOR"}, {"2.5"}}));

    // The table, for people, and the same script from a file.
    QFile file(m_tmp.filePath("script.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(statements);
    file.close();
    const ToolRun table = tool(QStringList{"sql"} + credentials() + QStringList{"--bind", "ate=1", "--file", file.fileName()});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QStringList lines = table.out.split('\n');
    EXPECT_EQ(lines[0], "PL/SQL procedure successfully completed.");
    EXPECT_TRUE(lines[2].startsWith("VALOR  NADA  TEXTO")) << table.out.toStdString();
    EXPECT_TRUE(lines[4].startsWith("  2,5        a,b \"c\"")) << table.out.toStdString();
}

TEST_F(ServerToolTest, aScriptStopsAtItsFirstFailingStatementUnlessToldToContinue)
{
    initWithTool();
    const QByteArray statements = "select 1 primeira from dual;\n"
                                  "select *\n  from korax_pcp.nada;\n"
                                  "update korax_mat.almoxarifado set nome = nome where codigo_almoxarifado < 3;\n"
                                  "select 3 terceira from dual\n";
    const struct
    {
        QStringList options;
        bool runsTheRest;
    } cases[] = {{{"--format", "tsv"}, false}, {{"--format", "tsv", "--continue"}, true}};
    for (const auto &c : cases) {
        const ToolRun r = script(c.options, statements);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.startsWith("PRIMEIRA\n1\n")) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("the statement at line 2: ORA-00942: table or view does not exist"))
            << r.err.toStdString();
        // The last statement has no ';': it is named, never run half-read.
        EXPECT_EQ(r.err.contains("the statement at line 5 has no ';'"), c.runsTheRest) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("TERCEIRA"));
    }
    const ToolRun good = script({"--format", "csv"}, "select 1 a from dual;\nselect 2 b from dual;\n");
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(readCsv(good.out), (std::vector<QStringList>{{"A"}, {"1"}, {"B"}, {"2"}}));

    // A bind no statement names is a mistake, found before anything runs.
    const ToolRun stray = script({"--bind", "x=1"}, "update korax_mat.almoxarifado set nome = nome;\n");
    EXPECT_EQ(stray.exitCode, 1);
    EXPECT_TRUE(stray.err.contains("ORA-01036")) << stray.err.toStdString();
    EXPECT_TRUE(stray.out.isEmpty()) << stray.out.toStdString();
}

TEST_F(ServerToolTest, initSaysWhichRolePasswordItUsed)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORAX_ROLE_PASSWORD", kRolePassword);
    const ToolRun r = tool(QStringList{"init"} + credentials() + QStringList{"--role-password", "outro-papel-1"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("The password of the role KORAX_USER came from --role-password.")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("outro-papel-1"));
    // The one given, not the environment's: the role opens with it.
    const ToolRun role = tool(QStringList{"sql"} + credentials() + QStringList{"set role korax_user identified by \"outro-papel-1\""});
    EXPECT_EQ(role.exitCode, 0) << role.err.toStdString();

    const ToolRun help = tool({"--help"});
    EXPECT_TRUE(help.out.contains("--user U --password P --role-password R\n")) << help.out.toStdString();
}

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
    // still counting; a child that has ended has no pid, and kill(0) would signal this test's
    // whole process group
    ASSERT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();
    const qint64 pid = p.processId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGINT);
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
