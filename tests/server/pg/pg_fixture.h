#pragma once

#include "../server_fixture.h"

#include "pgcluster.h"
#include "tempserver.h"

#include <korax/server/init.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korax::server::test {

// A database of its own in the test cluster; skipped, saying why, without a cluster.
class PgFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // The server's schema, routines, role and user on the database, with the plant of the
    // given sizes when demo. The plant user is unique to this test (users are the cluster's).
    void initPg(bool demo, int products = 20, int boxes = 15, int inventories = 6,
                std::uint64_t seed = 7);
    std::unique_ptr<Session> loginPgUser();
    std::unique_ptr<Session> loginPgAdmin();

    std::unique_ptr<korax::test::PgTestDatabase> m_db;
    std::string m_user;
};

// The same plant on the embedded server and on PostgreSQL.
class BothServersFixture : public PgFixture
{
protected:
    void SetUp() override;
    std::unique_ptr<Session> loginEmbedded();
    // A session on the embedded server and one on PostgreSQL, each with its name.
    std::vector<std::pair<const char *, std::unique_ptr<Session>>> bothServers();

    std::unique_ptr<korax::test::TempServer> m_embedded;
};

// The initialisation of a plant server with the tests' user passwords and day.
InitOptions plantOptions(const std::string &server, const std::string &user, bool demo, int products = 20,
                         int boxes = 15, int inventories = 6, std::uint64_t seed = 7);

// A day count as a DATE holds it on PostgreSQL (to the whole second, as on Oracle), written as
// PostgreSQL writes a timestamp to the microsecond.
std::string timestampOf(double dayCount);

} // namespace korax::server::test
