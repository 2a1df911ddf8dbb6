#include "pg_fixture.h"

#include <korax/server/error.h>
#include <korax/server/pg_server.h>
#include <korax/server/settings.h>

namespace korax::server::test {
namespace {

class PgRoleTest : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped())
            return;
        initPg(true, 8, 4, 2);
    }
};

const char *kPlantQuery = "select count(*) from korax_ven.produto";

TEST_F(PgRoleTest, withoutTheRequiredRoleNoPlantTableIsReadAndOnlyItsPasswordEnablesIt)
{
    auto session = loginPgUser();
    // by default every plant user reaches the plant
    EXPECT_EQ(run(*session, kPlantQuery)[0][0].asInteger(), 8);

    setRoleRequired(m_db->adminUrl(), true);
    auto user = loginPgUser();
    EXPECT_EQ(failureOf([&] { run(*user, kPlantQuery); }), "ORA-00942: table or view does not exist");
    EXPECT_EQ(failureOf([&] { run(*user, "insert into korax_mat.almoxarifado values (99, 'X')"); }),
              "ORA-00942: table or view does not exist");
    // DUAL, the session's own tables and the packages stay reachable
    EXPECT_EQ(run(*user, "select dummy from dual")[0][0].asText(), "X");
    EXPECT_TRUE(run(*user, "select * from korax.korax_session").empty());
    EXPECT_FALSE(run(*user, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 0))").empty());

    // a table of enabled roles the user made himself proves nothing
    executePostgresSql(*user, "create temp table korax_papel_ativo (nome text)");
    executePostgresSql(*user, "insert into pg_temp.korax_papel_ativo values ('KORAX_USER')");
    EXPECT_EQ(failureOf([&] { run(*user, kPlantQuery); }), "ORA-00942: table or view does not exist");
    EXPECT_EQ(failureOf([&] { run(*user, std::string("set role korax_user identified by \"") + kRolePassword + "\""); }),
              "ORA-01031: insufficient privileges");
    executePostgresSql(*user, "drop table pg_temp.korax_papel_ativo");

    EXPECT_EQ(failureOf([&] { run(*user, "set role KORAX_USER identified by errada"); }),
              "ORA-01979: missing or invalid password for role 'KORAX_USER'");
    EXPECT_EQ(failureOf([&] { run(*user, "set role OUTRO_PAPEL identified by x"); }),
              "ORA-01919: role 'OUTRO_PAPEL' does not exist");
    EXPECT_EQ(failureOf([&] { run(*user, kPlantQuery); }), "ORA-00942: table or view does not exist");

    run(*user, std::string("set role korax_user identified by \"") + kRolePassword + "\"");
    EXPECT_EQ(run(*user, kPlantQuery)[0][0].asInteger(), 8);
    // enabled for this connection only
    EXPECT_EQ(failureOf([&] { run(*loginPgUser(), kPlantQuery); }), "ORA-00942: table or view does not exist");
}

TEST_F(PgRoleTest, refusedLogInsAndRolePasswordsSlowDownAsOnTheEmbeddedServer)
{
    expectRefusedAttemptsToSlowDown([&](const std::string &user, const std::string &password) {
        return Session::login(m_db->userUrl(), user == kUser ? m_user : user, password);
    });
}

TEST_F(PgRoleTest, passwordsAreStoredAsHashesThatNoPlantUserReads)
{
    auto user = loginPgUser();
    run(*user, std::string("set role korax_user identified by \"") + kRolePassword + "\"");
    EXPECT_EQ(failureOf([&] { run(*user, "select * from korax_srv.papel"); }), "ORA-01031: insufficient privileges");
    EXPECT_EQ(failureOf([&] { run(*user, "select * from korax_srv.configuracao"); }),
              "ORA-01031: insufficient privileges");
    EXPECT_EQ(failureOf([&] { run(*user, "update korax_srv.configuracao set valor = '0'"); }),
              "ORA-01031: insufficient privileges");

    const auto role = m_db->admin("select senha_hash from korax_srv.papel where nome = 'KORAX_USER'");
    ASSERT_EQ(role.size(), 1u);
    EXPECT_EQ(role[0][0].rfind("$2a$10$", 0), 0u) << "a bcrypt hash";
    EXPECT_EQ(role[0][0].find(kRolePassword), std::string::npos);
    const auto login = m_db->admin("select rolpassword from pg_authid where rolname = $1", {m_user});
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0][0].rfind("SCRAM-SHA-256$", 0), 0u);
    EXPECT_EQ(login[0][0].find(kPassword), std::string::npos);

    // nothing in the server's log names a password, a refused one neither
    EXPECT_NE(failureOf([&] { run(*user, "set role korax_user identified by \"senha-recusada-123\""); }), "(no error)");
    if (const auto log = korax::test::PgCluster::instance()->log()) {
        EXPECT_EQ(log->find(kRolePassword), std::string::npos);
        EXPECT_EQ(log->find(kPassword), std::string::npos);
        EXPECT_EQ(log->find("senha-recusada-123"), std::string::npos);
    }
}

TEST_F(PgRoleTest, aWrongPasswordOrAnUnknownUserIsRefusedAsOnTheEmbeddedServer)
{
    EXPECT_EQ(failureOf([&] { Session::login(m_db->userUrl(), m_user, "senha-errada"); }),
              "ORA-01017: invalid username/password; logon denied");
    EXPECT_EQ(failureOf([&] { Session::login(m_db->userUrl(), "ninguem_aqui", kPassword); }),
              "ORA-01017: invalid username/password; logon denied");
    // the user's name is not case-sensitive, as on Oracle
    std::string upper = m_user;
    for (char &c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NO_THROW(Session::login(m_db->userUrl(), upper, kPassword));
    // an existing user is not created again
    EXPECT_EQ(failureOf([&] { createUser(m_db->adminUrl(), m_user, "outra-senha-1"); }).substr(0, 10), "ORA-01920:");
}

} // namespace
} // namespace korax::server::test
