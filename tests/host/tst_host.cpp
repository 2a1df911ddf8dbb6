#include "failure.h"
#include "../data/serverfixture.h"
#include "../module/boxcatcher.h"

#include "hostoptions.h"
#include "hostsession.h"
#include "hostwindow.h"
#include "modulelibrary.h"

#include "korax/db/field.h"
#include "korax/db/query.h"

#include "pgcluster.h"

#include <korax/server/init.h>

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using korax::test::failureOf;

QStringList arguments(const QString &line)
{
    return QStringList{QStringLiteral("korax-host")} + line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

HostOptions serverOptions()
{
    const ServerFixture &server = ServerFixture::instance();
    HostOptions options;
    options.serverName = server.dataDir();
    options.user = server.user();
    options.password = server.password();
    options.language = 3;
    options.company = 2;
    return options;
}

QStringList rowsOf(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Host_Base"));
    query.setSqlText(sql);
    query.open();
    QStringList rows;
    for (; !query.eof(); query.next()) {
        QStringList values;
        for (int i = 0; i < query.fieldCount(); ++i)
            values.append(query.field(i).asString());
        rows.append(values.join(QLatin1Char('=')));
    }
    return rows;
}

} // namespace

TEST(HostOptionsTest, ReadsTheCommandLine)
{
    const HostOptions options = HostOptions::parse(
        arguments(QStringLiteral("--data /srv/d --user u --password p --language 2 --company 5 --nonmodal")));
    EXPECT_EQ(options.serverName, QStringLiteral("/srv/d"));
    EXPECT_EQ(options.user, QStringLiteral("u"));
    EXPECT_EQ(options.password, QStringLiteral("p"));
    EXPECT_EQ(options.language, 2);
    EXPECT_EQ(options.company, 5);
    EXPECT_TRUE(options.nonModal);

    const HostOptions defaults = HostOptions::parse(arguments(QStringLiteral("--data d --user u --password p")));
    EXPECT_EQ(defaults.language, 1);
    EXPECT_EQ(defaults.company, 1);
    EXPECT_FALSE(defaults.nonModal);

    // A PostgreSQL server in place of the data directory: the URL as given, a socket folder
    // as the URL naming it.
    EXPECT_EQ(HostOptions::parse(arguments(QStringLiteral("--server postgresql://db.plant:5432/korax --user u "
                                                          "--password p")))
                  .serverName,
              QStringLiteral("postgresql://db.plant:5432/korax"));
    EXPECT_EQ(HostOptions::parse(arguments(QStringLiteral("--server /run/korax --user u --password p"))).serverName,
              QStringLiteral("postgresql://?host=/run/korax"));
}

TEST(HostOptionsTest, RefusesWhatItCannotRunWith)
{
    const struct
    {
        QString line;
        const char *error;
    } cases[] = {
        {QStringLiteral("--user u --password p"), "--data DIR or --server URL is required"},
        {QStringLiteral("--data d --password p"), "--user is required"},
        {QStringLiteral("--data d --user u --password p --language 4"), "--language needs a whole number from 1 to 3"},
        {QStringLiteral("--data d --user u --password p --company x"), "--company needs a whole number"},
        {QStringLiteral("--data d --user u --password p extra"), "Unexpected argument 'extra'"},
        {QStringLiteral("--data d --user u --password p --bogus"), "bogus"},
        {QStringLiteral("--data d --server postgresql://db/korax --user u --password p"),
         "give --data DIR or --server URL, not both"},
        {QStringLiteral("--server db.plant:5432 --user u --password p"), "--server needs a postgresql:// URL"},
        {QStringLiteral("--server postgresql://u:secret@db/korax --user u --password p"),
         "may not hold a password"},
        {QStringLiteral("--server postgresql://db/korax --password p"), "--user is required"},
    };
    for (const auto &c : cases)
        EXPECT_NE(failureOf([&] { HostOptions::parse(arguments(c.line)); }).find(c.error), std::string::npos)
            << c.line.toStdString();
}

TEST(HostProgramTest, ABadCommandLineEndsWithUsage)
{
    QProcess host;
    host.start(QStringLiteral(KORAX_HOST_PROGRAM), {QStringLiteral("--language"), QStringLiteral("9")});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 2);
    const QString error = QString::fromLocal8Bit(host.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("usage: korax-host (--data DIR | --server URL)"))) << error.toStdString();

    for (const QString &help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        QProcess asked;
        asked.start(QStringLiteral(KORAX_HOST_PROGRAM), {help});
        ASSERT_TRUE(asked.waitForFinished(60000));
        EXPECT_EQ(asked.exitCode(), 0);
        EXPECT_TRUE(QString::fromLocal8Bit(asked.readAllStandardOutput()).contains(QStringLiteral("usage: korax-host")));
    }
}

TEST(HostSessionTest, PreparesTheSessionAndHandsOverEverythingButThePassword)
{
    const HostOptions options = serverOptions();
    HostSession session(options, ServerFixture::instance().rolePassword());
    EXPECT_NE(session.handle(), 0u);
    EXPECT_EQ(rowsOf(QStringLiteral("select KORAX.PKG_KORAX.Get_Empresa from dual")), QStringList{QStringLiteral("2")});

    session.writeSessionRows();
    const QStringList rows = rowsOf(QStringLiteral("select name, c_value from korax.korax_session order by n_value"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("*BDE*USER NAME=") + options.user,
                                 QStringLiteral("*BDE*SERVER NAME=") + options.serverName,
                                 QStringLiteral("*BDE*LANGUAGE=3"), QStringLiteral("*BDE*DEFAULT COMPANY=2")}));
    EXPECT_FALSE(rows.join(QLatin1Char('\n')).contains(options.password));
}

TEST(HostSessionTest, WrongCredentialsAreRefused)
{
    const struct
    {
        QString password;
        QString rolePassword;
        const char *error;
    } cases[] = {
        {QStringLiteral("wrong"), ServerFixture::instance().rolePassword(), "ORA-01017"},
        {ServerFixture::instance().password(), QStringLiteral("wrong"), "ORA-01979"},
        {ServerFixture::instance().password(), QString(), "No password is configured for the role"},
    };
    for (const auto &c : cases) {
        HostOptions options = serverOptions();
        options.password = c.password;
        EXPECT_NE(failureOf([&] { HostSession session(options, c.rolePassword); }).find(c.error), std::string::npos)
            << c.error;
    }
}

TEST(HostSessionTest, APostgresServerThatIsDownOrRefusesThePasswordIsAClearError)
{
    // No server listens in an empty folder, as when the server is stopped.
    QTemporaryDir down;
    ASSERT_TRUE(down.isValid());
    HostOptions options = serverOptions();
    options.serverName = HostOptions::parse(arguments(QStringLiteral("--server ") + down.path()
                                                      + QStringLiteral(" --user plant --password p")))
                             .serverName;
    std::string failure = failureOf([&] { HostSession session(options, ServerFixture::instance().rolePassword()); });
    EXPECT_NE(failure.find("ORA-12154"), std::string::npos) << failure;
    EXPECT_NE(failure.find(down.path().toStdString()), std::string::npos) << "names the server: " << failure;

    KORAX_REQUIRE_PG_CLUSTER();
    korax::test::PgTestDatabase database(*korax::test::PgCluster::instance());
    const std::string user = database.initPlant("operador", "senha-certa-1", "papel-certo-1", 1, 1, 1);
    options.serverName = QString::fromStdString(database.userUrl());
    options.user = QString::fromStdString(user);
    options.password = QStringLiteral("senha-errada-2");
    failure = failureOf([&] { HostSession session(options, ServerFixture::instance().rolePassword()); });
    EXPECT_NE(failure.find("ORA-01017"), std::string::npos) << failure;
    EXPECT_EQ(failure.find("senha-errada-2"), std::string::npos) << failure;
}

TEST(ModuleLibraryTest, DrivesTheBuiltModuleThroughItsEntryPoints)
{
    HostSession session(serverOptions(), ServerFixture::instance().rolePassword());
    session.writeSessionRows();
    BoxCatcher boxes;
    {
        ModuleLibrary module(QStringLiteral(KORAX_MODULE_LIBRARY));
        module.dbSync(session.handle());
        EXPECT_TRUE(rowsOf(QStringLiteral("select name from korax.korax_session")).isEmpty());
        // The report window, or the box saying it is missing; either way the call returns.
        module.openReport(true);
        EXPECT_EQ(boxes.texts().size(), 1);
        module.libExit();
        EXPECT_TRUE(module.isReleased());
    }
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // The host's session goes on after the module is gone.
    EXPECT_EQ(rowsOf(QStringLiteral("select KORAX.PKG_KORAX.Get_Empresa from dual")), QStringList{QStringLiteral("2")});
}

TEST(ModuleLibraryTest, AMissingLibraryIsAClearError)
{
    const std::string failure = failureOf([] { ModuleLibrary module(QStringLiteral("/nonexistent/libkorax_inventario.so")); });
    EXPECT_NE(failure.find("Cannot load the module /nonexistent/libkorax_inventario.so"), std::string::npos) << failure;
}

TEST(HostWindowTest, SairClosesTheModulesWindowsAndEndsTheEventLoop)
{
    HostSession session(serverOptions(), ServerFixture::instance().rolePassword());
    session.writeSessionRows();
    BoxCatcher boxes;
    ModuleLibrary module(QStringLiteral(KORAX_MODULE_LIBRARY));
    module.dbSync(session.handle());
    HostWindow window(module);
    window.show();
    module.openReport(false);
    QStringList opened;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible())
            opened << top->objectName();
    EXPECT_FALSE(opened.isEmpty()) << "the report window did not open";

    // Sair from the menu, while the host's own event loop runs.
    QTimer::singleShot(0, &window, [&] { window.findChild<QAction *>(QStringLiteral("actionSair"))->trigger(); });
    QTimer::singleShot(20000, &window, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop went on after Sair";
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    module.libExit();
}
