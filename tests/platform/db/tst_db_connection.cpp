/*
 * Checks how a Database gains, shares and loses its connection: by its own login, by attaching to
 * another's handle, and through refused logins, detaching, closing and destruction. Queries find
 * their database by alias, without regard to case, and log it in when it is still closed. Errors
 * are compared as text: errorOf takes it from the access layer, serverErrorOf from the server
 * directly.
 */
#include "dberrorof.h"
#include "testserver.h"

#include <korax/db/database.h>
#include <korax/db/datasource.h>
#include <korax/db/dberror.h>
#include <korax/db/handletable.h>
#include <korax/db/query.h>
#include <korax/db/session.h>

#include <korax/server/error.h>
#include <korax/server/session.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace korax::db;

namespace {

// The text the server itself gives for a failing statement.
std::string serverErrorOf(const std::string &sql)
{
    const TestServer &server = TestServer::instance();
    // Logs in through the server API, bypassing the access layer, so the text is an independent
    // reference. The login stands outside the try: if it fails, the exception leaves the function
    // instead of passing for the statement's error.
    auto session = korax::server::Session::login(server.dataDir().toStdString(),
                                                 server.user().toStdString(),
                                                 server.password().toStdString());
    try {
        session->prepare(sql)->execute();
    } catch (const korax::server::Error &error) {
        return error.what();
    }
    return "(no error)";
}

// Returns the query closed. Opening it on a database that is not connected yet makes that database
// log in first, which several tests below rely on.
std::unique_ptr<Query> queryOn(const QString &alias, const QString &sql)
{
    auto query = std::make_unique<Query>();
    query->setDatabaseName(alias);
    query->setSqlText(sql);
    return query;
}

class DatabaseTest : public ::testing::Test
{
protected:
    // Brings the server up before the test body runs. The first test pays for the start, later
    // ones reuse the same server.
    void SetUp() override { TestServer::instance(); }
};

TEST_F(DatabaseTest, attachedDatabaseSharesTheHostsServerSessionAndRunsNoAfterConnect)
{
    Database host;
    host.setDatabaseName(QStringLiteral("Host_Base"));
    host.setParams(TestServer::instance().loginParams());
    host.open();
    const ConnectionHandle handle = host.handle();
    // Zero is the handle of a closed database, so there would be nothing to attach to further
    // down.
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(HandleTable::contains(handle));
    EXPECT_FALSE(host.isAttached());

    auto write = queryOn(QStringLiteral("Host_Base"),
                         QStringLiteral("insert into korax.korax_session (name, c_value, n_value) "
                                        "values ('*BDE*LANGUAGE', '3', 1)"));
    write->execSQL();
    EXPECT_EQ(write->rowsAffected(), 1);

    // attach() joins a session that is already logged in, so this count has to stay 0 although the
    // hook is set before the attach.
    int afterConnectRuns = 0;
    Database module;
    module.setDatabaseName(QStringLiteral("Data_Base"));
    module.setAfterConnect([&](Database &) { ++afterConnectRuns; });
    module.attach(handle);
    EXPECT_TRUE(module.isConnected());
    EXPECT_TRUE(module.isAttached());
    EXPECT_EQ(module.handle(), handle);

    // The session table is private to a server session: seeing the row proves
    // both databases run on the one connection.
    auto read = queryOn(QStringLiteral("data_base"),
                        QStringLiteral("select c_value from korax.korax_session where name = '*BDE*LANGUAGE'"));
    read->open();
    EXPECT_EQ(read->fieldByName(QStringLiteral("C_VALUE")).asString(), QStringLiteral("3"));
    EXPECT_EQ(afterConnectRuns, 0);
    // The name comes back in upper case: "tester" reads as "TESTER".
    EXPECT_EQ(module.userName(), TestServer::instance().user().toUpper());

    // Detaching lets go of the connection only; the host's stays usable.
    module.detach();
    // The query was opened through the module's alias, so it closes with the module even though
    // the connection itself lives on.
    EXPECT_FALSE(read->isActive());
    EXPECT_FALSE(module.isConnected());
    EXPECT_TRUE(host.isConnected());
    // Runs under the host's alias after the detach. The pattern matches the one row inserted
    // above, which is why one affected row is expected.
    write->setSqlText(QStringLiteral("delete korax.korax_session where name like '*BDE*%'"));
    write->execSQL();
    EXPECT_EQ(write->rowsAffected(), 1);
}

TEST_F(DatabaseTest, attachRefusesUnknownAndForeignHandles)
{
    Database host;
    host.setDatabaseName(QStringLiteral("Host_Base"));
    host.setParams(TestServer::instance().loginParams());
    host.open();
    const ConnectionHandle handle = host.handle();

    Database unknown;
    // The offset gives a number that is not in the handle table. The message repeats the number
    // asked for, so handle 1 would give "Invalid database handle 1001".
    EXPECT_EQ(errorOf([&] { unknown.attach(handle + 1000); }),
              "Invalid database handle " + std::to_string(handle + 1000));
    EXPECT_FALSE(unknown.isConnected());

    Database foreign;
    // The handle is valid here, but the host opened it in the default session. Ownership is a
    // separate check with its own message.
    foreign.setSessionName(QStringLiteral("Other"));
    EXPECT_EQ(errorOf([&] { foreign.attach(handle); }),
              "Database handle owned by a different session");
    EXPECT_FALSE(foreign.isConnected());

    // A handle opened through the table belongs to the session named there.
    const ConnectionHandle otherHandle =
        HandleTable::open(Session::named(QStringLiteral("Other")), TestServer::instance().loginParams());
    Database defaultSession;
    EXPECT_EQ(errorOf([&] { defaultSession.attach(otherHandle); }),
              "Database handle owned by a different session");
    // The same object was refused above. A failed attach leaves it closed and able to attach to a
    // handle of its own session.
    foreign.attach(otherHandle);
    EXPECT_TRUE(foreign.isConnected());
    // No Database opened this handle, so the test has to close it itself.
    HandleTable::close(otherHandle);

    // Once the host closes, its handle is gone.
    host.close();
    Database late;
    // The number was valid earlier in this test. After the close it is reported just like one that
    // never existed.
    EXPECT_EQ(errorOf([&] { late.attach(handle); }),
              "Invalid database handle " + std::to_string(handle));
}

TEST_F(DatabaseTest, parameterListIsReplacedOnlyWhileClosed)
{
    const QStringList login = TestServer::instance().loginParams();
    Database db;
    db.setDatabaseName(QStringLiteral("Params_Base"));
    db.setParams(login);
    db.open();

    const QStringList other{QStringLiteral("LANGUAGE=2")};
    // Only the fact of an error is checked, not its wording. The next line shows that the refused
    // call left the old list in place.
    EXPECT_NE(errorOf([&] { db.setParams(other); }), "(no error)");
    EXPECT_EQ(db.params(), login);

    Database attached;
    attached.attach(db.handle());
    // Being attached counts as open, although this database never logged in with parameters of its
    // own. After detach() the same call goes through.
    EXPECT_NE(errorOf([&] { attached.setParams(other); }), "(no error)");
    attached.detach();
    attached.setParams(other);
    EXPECT_EQ(attached.params(), other);
    // The name before the equals sign is matched without regard to case: "language" finds
    // "LANGUAGE=2" and yields "2".
    EXPECT_EQ(attached.paramValue(QStringLiteral("language")), QStringLiteral("2"));

    db.close();
    db.setParams({});
    EXPECT_TRUE(db.params().isEmpty());
}

TEST_F(DatabaseTest, selfLoginRunsAfterConnectOnceAndItsFailureReachesTheQuery)
{
    // One string serves both the hook and serverErrorOf, so the two error texts can be compared
    // for equality.
    const std::string setRole = "SET ROLE KORAX_USER IDENTIFIED BY wrong-role-password";
    int afterConnectRuns = 0;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams(TestServer::instance().loginParams());
    db.setAfterConnect([&](Database &connected) {
        ++afterConnectRuns;
        Query step;
        // The hook's statement reaches the database that is just connecting through its name, like
        // an ordinary query.
        step.setDatabaseName(connected.databaseName());
        step.setSqlText(QString::fromStdString(setRole));
        step.execSQL();
    });

    auto query = queryOn(QStringLiteral("DATA_BASE"), QStringLiteral("select user u from dual"));
    // Nothing has opened db yet, so this open logs in and runs the hook. The hook's exception
    // passes through the login and comes out of the query's open() with the server's text.
    EXPECT_EQ(errorOf([&] { query->open(); }), serverErrorOf(setRole));
    EXPECT_FALSE(query->isActive());
    // A failing hook closes the query but does not undo the login. The second open therefore finds
    // a live connection and skips the hook, and the count stays at 1.
    EXPECT_TRUE(db.isConnected());
    EXPECT_EQ(afterConnectRuns, 1);

    query->open();
    EXPECT_EQ(query->fieldByName(QStringLiteral("U")).asString(), TestServer::instance().user().toUpper());
    EXPECT_EQ(afterConnectRuns, 1);
}

TEST_F(DatabaseTest, afterConnectStatementsRunInTheNewSession)
{
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams(TestServer::instance().loginParams());
    db.setAfterConnect([&](Database &connected) {
        Query step;
        step.setDatabaseName(connected.databaseName());
        step.setSqlText(QStringLiteral("insert into korax.korax_session (name, n_value) values ('connected', 1)"));
        step.execSQL();
    });
    auto query = queryOn(QStringLiteral("Data_Base"),
                         QStringLiteral("select count(*) n from korax.korax_session where name = 'connected'"));
    // This open triggers the login. A count of 1 shows that the hook ran before the select and in
    // the same server session, since the table is private to a session.
    query->open();
    EXPECT_EQ(query->fieldByName(QStringLiteral("N")).asInteger(), 1);
}

TEST_F(DatabaseTest, failedLoginLeavesTheDatabaseClosedWithTheServersError)
{
    QStringList params = TestServer::instance().loginParams();
    for (QString &line : params) {
        // Only the password line is swapped. Server and user stay right, so the refusal is about
        // the credentials.
        if (line.startsWith(QLatin1String("PASSWORD=")))
            line = QStringLiteral("PASSWORD=not-the-password");
    }
    int afterConnectRuns = 0;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams(params);
    db.setAfterConnect([&](Database &) { ++afterConnectRuns; });

    auto query = queryOn(QStringLiteral("Data_Base"), QStringLiteral("select 1 x from dual"));
    const std::string error = errorOf([&] { query->open(); });
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(error.rfind("ORA-01017", 0), 0u) << error;
    EXPECT_FALSE(db.isConnected());
    EXPECT_EQ(db.handle(), 0u);
    // The hook belongs to a successful login and must not run after a refused one.
    EXPECT_EQ(afterConnectRuns, 0);
}

TEST_F(DatabaseTest, aLoginHandlerIsAskedOnlyWhenTheLoginPromptIsOn)
{
    QStringList withoutPassword;
    for (const QString &line : TestServer::instance().loginParams()) {
        if (!line.startsWith(QLatin1String("PASSWORD=")))
            withoutPassword.append(line);
    }
    int asked = 0;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams(withoutPassword);
    db.setLoginHandler([&](Database &, QStringList &loginParams) {
        ++asked;
        loginParams.append(QStringLiteral("PASSWORD=") + TestServer::instance().password());
    });

    // With the prompt off the handler is ignored, and the login goes out without a password and is
    // refused.
    EXPECT_EQ(errorOf([&] { db.open(); }).rfind("ORA-01017", 0), 0u);
    EXPECT_EQ(asked, 0);
    // The refused open left db closed, so the same object can try again, this time asking the
    // handler for the missing line.
    db.setLoginPrompt(true);
    db.open();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(db.isConnected());
    // What the handler supplied is not kept in the stored list.
    EXPECT_EQ(db.params(), withoutPassword);
}

TEST_F(DatabaseTest, closeDataSetsClosesOnlyThisDatabasesOpenQueries)
{
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams(TestServer::instance().loginParams());
    Database other;
    other.setDatabaseName(QStringLiteral("Other_Base"));
    other.setParams(TestServer::instance().loginParams());

    auto first = queryOn(QStringLiteral("Data_Base"), QStringLiteral("select 1 x from dual"));
    auto second = queryOn(QStringLiteral("data_base"), QStringLiteral("select 2 x from dual"));
    auto elsewhere = queryOn(QStringLiteral("Other_Base"), QStringLiteral("select 3 x from dual"));
    first->open();
    second->open();
    elsewhere->open();
    DataSource source;
    // Only the second query feeds a DataSource, so closing both queries must give exactly one
    // dataSetClosed signal.
    source.setDataSet(second.get());
    QSignalSpy closedSpy(&source, &DataSource::dataSetClosed);

    // The second query spelled the alias in lower case and still counts as one of this database's.
    EXPECT_EQ(db.dataSets().size(), 2);
    db.closeDataSets();
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(second->isActive());
    EXPECT_TRUE(elsewhere->isActive());
    EXPECT_EQ(closedSpy.count(), 1);
    EXPECT_TRUE(db.isConnected());
    EXPECT_TRUE(db.dataSets().isEmpty());

    // Closing the connection closes its queries too; destroying it as well.
    first->open();
    db.close();
    EXPECT_FALSE(first->isActive());
    auto owned = std::make_unique<Database>();
    owned->setDatabaseName(QStringLiteral("Short_Lived"));
    owned->setParams(TestServer::instance().loginParams());
    auto onOwned = queryOn(QStringLiteral("Short_Lived"), QStringLiteral("select 1 x from dual"));
    onOwned->open();
    // The query outlives its database here. It is closed by the destruction, and opening it again
    // looks the alias up anew and finds nothing.
    owned.reset();
    EXPECT_FALSE(onOwned->isActive());
    EXPECT_EQ(errorOf([&] { onOwned->open(); }),
              "Database 'Short_Lived' not found in session 'Default'");
}

TEST_F(DatabaseTest, twoOpenDatabasesMayNotShareOneName)
{
    Database first;
    first.setDatabaseName(QStringLiteral("Data_Base"));
    first.setParams(TestServer::instance().loginParams());
    first.open();
    Database second;
    second.setDatabaseName(QStringLiteral("DATA_BASE"));
    // Setting a name that is taken was accepted above; the clash is reported on connecting. Case
    // does not matter in the comparison, and the message shows the newcomer's spelling.
    EXPECT_EQ(errorOf([&] { second.attach(first.handle()); }), "Duplicate database name 'DATA_BASE'");
    EXPECT_FALSE(second.isConnected());
}

} // namespace
