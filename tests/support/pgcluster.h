#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

struct pg_conn;

namespace korax::test {

// The PostgreSQL cluster of the tests: the one scripts/test started (KORAX_PG_HOST names its
// socket folder), else one of this process's own, started with scripts/pgcluster in a
// temporary folder and stopped when the process ends. Its superuser "postgres" reaches it
// without a password over the socket.
class PgCluster
{
public:
    // nullptr when no cluster can be had; unavailableReason() says why.
    static PgCluster *instance();
    static std::string unavailableReason();

    std::string socketFolder() const { return m_folder; }
    // postgresql://postgres@/DB?host=FOLDER
    std::string adminUrl(const std::string &database) const;
    std::string userUrl(const std::string &database) const; // no user: the caller gives one
    // The server's log, when this process can read it.
    std::optional<std::string> log() const;

    ~PgCluster();

private:
    PgCluster() = default;
    std::string m_folder;
    bool m_own = false;
};

// A database of its own in the cluster, with the login roles the test made in it, dropped
// with the object.
class PgTestDatabase
{
public:
    // locale: the database's (LC_COLLATE and LC_CTYPE), else the cluster's C.UTF-8.
    explicit PgTestDatabase(PgCluster &cluster, const std::string &locale = {});
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase &) = delete;
    PgTestDatabase &operator=(const PgTestDatabase &) = delete;

    const std::string &name() const { return m_name; }
    std::string adminUrl() const { return m_cluster.adminUrl(m_name); }
    std::string userUrl() const { return m_cluster.userUrl(m_name); }
    // A user name no other test uses, dropped with the database.
    std::string uniqueUser(const std::string &stem);
    // The server's schema, routines and role in this database with a generated plant of these
    // sizes, and its first user (a unique name made from stem, with this password); the name.
    std::string initPlant(const std::string &stem, const std::string &password, const std::string &rolePassword,
                          int products, int boxesPerProduct, int inventories);

    // Runs statements as the superuser in this database; rows as text ("" for NULL).
    std::vector<std::vector<std::string>> admin(const std::string &sql,
                                                const std::vector<std::string> &params = {});

private:
    PgCluster &m_cluster;
    std::string m_name;
    std::vector<std::string> m_users;
    pg_conn *m_conn = nullptr;
};

} // namespace korax::test

// Skips the test, saying why, when no PostgreSQL cluster can be had.
#define KORAX_REQUIRE_PG_CLUSTER()                                                        \
    do {                                                                                  \
        if (!::korax::test::PgCluster::instance())                                        \
            GTEST_SKIP() << "no PostgreSQL cluster: " << ::korax::test::PgCluster::unavailableReason(); \
    } while (false)
