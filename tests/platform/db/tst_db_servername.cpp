#include "dberrorof.h"

#include <korax/db/database.h>
#include <korax/db/query.h>
#include <korax/db/field.h>
#include <korax/db/servername.h>

#include "pgcluster.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korax::db;

namespace {

std::string nameOrError(const QString &dataDir, const QString &server)
{
    try {
        return serverNameOf(dataDir, server).toStdString();
    } catch (const std::invalid_argument &error) {
        return std::string("error: ") + error.what();
    }
}

QStringList params(const QString &serverName, const QString &user)
{
    return {QStringLiteral("SERVER NAME=") + serverName, QStringLiteral("USER NAME=") + user,
            QStringLiteral("PASSWORD=")};
}

} // namespace

TEST(ServerNameTest, DataOrServerBecomesTheConnectionsServerName)
{
    const struct
    {
        QString dataDir;
        QString server;
        std::string expected; // "error: " and the start of the message when refused
    } cases[] = {
        {"/srv/korax", "", "/srv/korax"},
        {"", "postgresql://plant@db.example:5432/korax", "postgresql://plant@db.example:5432/korax"},
        {"", "postgres://[::1]:5433/korax?sslmode=require", "postgres://[::1]:5433/korax?sslmode=require"},
        // A socket folder becomes the URL naming it; its characters cannot add parameters.
        {"", "/run/korax", "postgresql://?host=/run/korax"},
        {"", "/run/korax pg/a&password=x%", "postgresql://?host=/run/korax%20pg/a%26password%3Dx%25"},
        {"", "", "error: --data DIR or --server URL is required"},
        {"/srv/korax", "postgresql://db/korax", "error: give --data DIR or --server URL, not both"},
        {"postgresql://db/korax", "", "error: --data names a data directory"},
        {"", "db.example:5432", "error: --server needs a postgresql:// URL or the absolute folder"},
        {"", "run/korax", "error: --server needs a postgresql:// URL or the absolute folder"},
        {"", "postgresql://plant:s3cret@db/korax", "error: the --server URL may not hold a password"},
        {"", "postgresql://db/korax?password=s3cret", "error: the --server URL may not hold a password"},
        {"", "postgresql://db/korax?sslmode=require&pass%77ord=s3cret",
         "error: the --server URL may not hold a password"},
    };
    for (const auto &c : cases) {
        const std::string result = nameOrError(c.dataDir, c.server);
        EXPECT_EQ(result.substr(0, c.expected.size()), c.expected)
            << c.dataDir.toStdString() << " | " << c.server.toStdString() << " -> " << result;
        EXPECT_EQ(result.find("s3cret"), std::string::npos) << "a message repeats the password";
    }
    EXPECT_TRUE(isPostgresServerName(QStringLiteral("postgresql://db/korax")));
    EXPECT_TRUE(isPostgresServerName(serverNameOf({}, QStringLiteral("/run/korax"))));
    EXPECT_FALSE(isPostgresServerName(QStringLiteral("/srv/korax")));
}

TEST(ServerNameTest, ASocketFolderReachesItsServer)
{
    KORAX_REQUIRE_PG_CLUSTER();
    // The superuser reaches the test cluster over its socket without a password; with no
    // database in the URL, the user's own ("postgres") is the one opened.
    const QString folder = QString::fromStdString(korax::test::PgCluster::instance()->socketFolder());
    Database database;
    database.setDatabaseName(QStringLiteral("Socket_Base"));
    database.setParams(params(serverNameOf({}, folder), QStringLiteral("postgres")));
    database.open();
    Query query;
    query.setDatabaseName(QStringLiteral("Socket_Base"));
    // The catalogue's one-row view of the database the session opened (no function Oracle
    // lacks: those are ORA-00904).
    query.setSqlText(QStringLiteral("select catalog_name db from information_schema.information_schema_catalog_name"));
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("DB")).asString(), QStringLiteral("postgres"));
}

TEST(ServerNameTest, AServerThatIsDownIsAClearError)
{
    // A socket folder no server listens in, as when the server is stopped.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Database database;
    database.setDatabaseName(QStringLiteral("Down_Base"));
    database.setParams(params(serverNameOf({}, folder.path()), QStringLiteral("plant")));
    const std::string error = errorOf([&] { database.open(); });
    EXPECT_NE(error.find("ORA-12154"), std::string::npos) << error;
    EXPECT_NE(error.find(folder.path().toStdString()), std::string::npos) << "names the server: " << error;
    EXPECT_FALSE(database.isConnected());
}
