// Log-in, users and settings are one set of calls: the address chooses the engine.
#include "pg_fixture.h"

#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/settings.h>

#include <QString>

namespace korax::server::test {
namespace {

std::string upper(const std::string &name)
{
    return QString::fromStdString(name).toUpper().toStdString();
}

class ServerCallsTest : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped())
            return;
        initPg(false);
        korax::test::ServerOptions options;
        options.user = kUser;
        options.password = kPassword;
        options.rolePassword = kRolePassword;
        m_embedded = std::make_unique<korax::test::TempServer>(options);
    }

    struct Engine
    {
        const char *name;
        std::string owner;  // the address settings and users are changed at
        std::string login;  // the address users log in at
        std::string user;   // a user of this test only
        double offset;
    };
    std::vector<Engine> engines()
    {
        const std::string embedded = m_embedded->dataDir().toStdString();
        return {{"embedded", embedded, embedded, "operador", 1.25},
                {"PostgreSQL", m_db->adminUrl(), m_db->userUrl(), m_db->uniqueUser("operador"), -0.5}};
    }

    std::unique_ptr<korax::test::TempServer> m_embedded;
};

TEST_F(ServerCallsTest, eachCallReachesTheServerItsAddressNames)
{
    const std::vector<Engine> all = engines();
    for (const Engine &e : all) {
        SCOPED_TRACE(e.name);
        EXPECT_FALSE(roleRequired(e.owner));
        EXPECT_EQ(clockOffsetDays(e.owner), 0.0);
    }
    // each engine's own value, so that a call sent to the other one shows
    setRoleRequired(all[1].owner, true);
    for (const Engine &e : all) {
        setClockOffsetDays(e.owner, e.offset);
        createUser(e.owner, e.user, "balanca-01");
    }
    for (const Engine &e : all) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(roleRequired(e.owner), &e == &all[1]);
        EXPECT_DOUBLE_EQ(clockOffsetDays(e.owner), e.offset);

        auto session = Session::login(e.login, e.user, "balanca-01");
        EXPECT_EQ(session->user(), upper(e.user));
        EXPECT_EQ(session->address(), e.login);
        EXPECT_EQ(failureOf([&] { Session::login(e.login, e.user, "balanca-02"); }),
                  "ORA-01017: invalid username/password; logon denied");
        EXPECT_EQ(failureOf([&] { createUser(e.owner, e.user, "outra-senha-1"); }).substr(0, 10), "ORA-01920:");
    }
    // the user made on one engine is unknown to the other
    EXPECT_EQ(failureOf([&] { Session::login(all[0].login, all[1].user, "balanca-01"); }).substr(0, 10),
              "ORA-01017:");
    EXPECT_EQ(failureOf([&] { Session::login(all[1].login, all[0].user, "balanca-01"); }).substr(0, 10),
              "ORA-01017:");
}

TEST_F(ServerCallsTest, anAddressWithNoServerBehindItIsTheSameErrorOnBothEngines)
{
    const std::string noFolder = m_embedded->dataDir().toStdString() + "-nenhum";
    const std::string noDatabase = m_db->adminUrl();
    m_db.reset(); // dropped: the URL now names no database
    for (const std::string &address : {noFolder, noDatabase}) {
        SCOPED_TRACE(address);
        // (PostgreSQL refuses a user it does not know before it looks for the database: the
        // URL's own user logs in here)
        EXPECT_EQ(failureOf([&] { Session::login(address, "", kPassword); }).substr(0, 10), "ORA-12154:");
        EXPECT_EQ(failureOf([&] { createUser(address, "scott", kPassword); }).substr(0, 10), "ORA-12154:");
        EXPECT_EQ(failureOf([&] { setRoleRequired(address, true); }).substr(0, 10), "ORA-12154:");
        EXPECT_EQ(failureOf([&] { clockOffsetDays(address); }).substr(0, 10), "ORA-12154:");
    }
}

} // namespace
} // namespace korax::server::test
