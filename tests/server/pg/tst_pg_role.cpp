#include "pg_fixture.h"

#include <korax/server/error.h>
#include <korax/server/pg_server.h>
#include <korax/server/settings.h>

#include <libpq-fe.h>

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

// A plant user's own libpq connection: what any PostgreSQL client of that user may send,
// past the server's front end. Errors come back whole, DETAIL included.
class RawConnection
{
public:
    RawConnection(const std::string &url, const std::string &user)
    {
        const char *keys[] = {"dbname", "user", "password", nullptr};
        const char *values[] = {url.c_str(), user.c_str(), kPassword, nullptr};
        m_conn = PQconnectdbParams(keys, values, 1);
    }
    ~RawConnection() { PQfinish(m_conn); }
    bool connected() const { return PQstatus(m_conn) == CONNECTION_OK; }
    std::string connectionError() const { return PQerrorMessage(m_conn); }

    struct Outcome
    {
        bool ok;
        std::string message;
        std::string detail;
    };
    Outcome run(const std::string &sql)
    {
        PGresult *r = PQexec(m_conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        Outcome out{status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK, {}, {}};
        if (const char *m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
            out.message = m;
        if (const char *d = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
            out.detail = d;
        PQclear(r);
        return out;
    }

private:
    PGconn *m_conn = nullptr;
};

TEST_F(PgRoleTest, withTheRoleRequiredNoStatementOfAPlainClientReachesThePlant)
{
    ASSERT_NE(m_db->admin("select count(*) from korax_fis.contabilizacao_pendente")[0][0], "0")
        << "the plant has postings waiting";
    setRoleRequired(m_db->adminUrl(), true);
    RawConnection raw(m_db->userUrl(), m_user);
    ASSERT_TRUE(raw.connected()) << raw.connectionError();
    raw.run("select korax.start_session()");
    const char *statements[] = {
        "select * from korax_ven.produto",
        "select count(*) from korax_fis.contabilizacao_pendente",
        "insert into korax_mat.almoxarifado values (99, 'X')",
        "update korax_ven.produto set descricao = 'x'",
        "delete from korax_pcp.inventario_contagem",
        "select * from korax_pcp.inventario for update",
        "copy korax_ven.produto to stdout",
        "truncate korax_pcp.inventario_contagem",
        "begin; lock table korax_pcp.inventario in access exclusive mode",
        "rollback; begin; lock table korax_pcp.inventario in exclusive mode",
        "rollback; begin; lock table korax_pcp.inventario in row exclusive mode",
        "rollback; begin; lock table korax_pcp.inventario in access share mode",
        // the routines with the owner's rights check the caller first
        "rollback; call korax_fis.pkg_inconsistencia_contabil__contabiliza_pendentes()",
        "select * from korax_pcp.pkg_inventario__ppl_saldo_anterior(1, 0)",
    };
    for (const char *sql : statements) {
        const RawConnection::Outcome out = raw.run(sql);
        EXPECT_FALSE(out.ok) << sql;
        EXPECT_TRUE(out.detail.empty()) << sql << ": the error carries rows of the plant: " << out.detail.substr(0, 120);
    }
    raw.run("rollback");
    // the plant itself is untouched and not locked
    EXPECT_EQ(m_db->admin("select count(*) from korax_ven.produto where descricao = 'x'")[0][0], "0");
    EXPECT_NE(m_db->admin("select count(*) from korax_pcp.inventario_contagem")[0][0], "0");

    // through the server's own session the same: the table function and the posting refuse
    auto user = loginPgUser();
    EXPECT_EQ(failureOf([&] { run(*user, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 0))"); }),
              "ORA-00942: table or view does not exist");
    EXPECT_EQ(failureOf([&] { run(*user, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_pendentes; end;"); }),
              "ORA-00942: table or view does not exist");
    run(*user, "begin korax_fis.pkg_inconsistencia_contabil.grava_inconsistencia; end;");
    EXPECT_TRUE(run(*user, "select * from korax_fis.inconsistencia_contabilizacao").empty())
        << "no finding of the plant was kept for a caller without the role";

    // with the role: the routines answer, and still no client may lock a plant table
    run(*user, std::string("set role korax_user identified by \"") + kRolePassword + "\"");
    EXPECT_FALSE(run(*user, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 0))").empty());
    EXPECT_EQ(failureOf([&] { run(*user, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_pendentes; end;"); })
                  .substr(0, 20),
              "ORA-20100: CTB_ONLIN");
    EXPECT_THROW(executePostgresSql(*user, "lock table korax_pcp.inventario in access exclusive mode"), Error);
}

TEST_F(PgRoleTest, aUserOfOnePlantDatabaseReachesNothingOfAnother)
{
    korax::test::PgTestDatabase other(*korax::test::PgCluster::instance());
    const std::string otherUser = other.uniqueUser("outro");
    initServer(plantOptions(other.adminUrl(), otherUser, true, 3, 2, 1));

    // each database has a plant role of its own, and each user is a member of his own only
    const auto roles = m_db->admin("select r.rolname from pg_auth_members m join pg_roles r on r.oid = m.roleid"
                                   " join pg_roles u on u.oid = m.member where u.rolname = $1",
                                   {m_user});
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0][0], "korax_user_" + m_db->name());

    RawConnection intruder(other.userUrl(), m_user);
    EXPECT_FALSE(intruder.connected()) << "a user of one database connected to another";
    EXPECT_THROW(Session::login(other.userUrl(), m_user, kPassword), Error);
    // the other's own user still works there
    EXPECT_EQ(run(*Session::login(other.userUrl(), otherUser, kPassword), kPlantQuery)[0][0].asInteger(), 3);
}

} // namespace
} // namespace korax::server::test
