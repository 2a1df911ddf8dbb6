#include "server_fixture.h"

#include <korax/server/address.h>
#include <korax/server/attempts.h>
#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/settings.h>

#include <QFile>

#include <cmath>
#include <ctime>

namespace korax::server::test {
namespace {

class LoginTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        createServer();
    }
};

TEST_F(LoginTest, theRightPasswordOpensASessionWhoseUserIsUpperCase)
{
    auto session = Session::login(dataDir(), "Scott", kPassword);
    EXPECT_EQ(session->user(), "SCOTT");
    const auto rows = run(*session, "select USER from dual");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asText(), "SCOTT");
}

TEST_F(LoginTest, wrongCredentialsAreRefusedWithTheOracleText)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {kUser, "tiger"},            // wrong password
        {kUser, ""},                 // empty password
        {kUser, std::string(kPassword) + " "},
        {"nobody", kPassword},       // unknown user
        {"", kPassword},
    };
    for (const auto &[user, password] : cases) {
        try {
            Session::login(dataDir(), user, password);
            ADD_FAILURE() << "logged in as '" << user << "' with '" << password << "'";
        } catch (const Error &e) {
            EXPECT_EQ(e.code(), 1017);
            EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
        }
    }
}

TEST_F(LoginTest, refusedLogInsAndRolePasswordsSlowDownAfterTheThirdInARow)
{
    expectRefusedAttemptsToSlowDown(
        [&](const std::string &user, const std::string &password) { return Session::login(dataDir(), user, password); });
}

TEST(RefusedAttemptWait, growsFromTheFourthRefusalInARowUpToItsLongest)
{
    const std::pair<int, long long> cases[] = {{0, 0},    {1, 0},    {3, 0},    {4, 250},     {5, 500},
                                               {6, 1000}, {7, 2000}, {8, 4000}, {9, 8000},    {10, 8000},
                                               {40, 8000}, {1000, 8000}, {-1, 0}};
    for (const auto &[refused, wait] : cases)
        EXPECT_EQ(refusedAttemptWait(refused).count(), wait) << refused;
}

TEST_F(LoginTest, aMissingDataDirectoryIsNamedInTheError)
{
    const std::string missing = m_tmp.filePath("nowhere").toStdString();
    try {
        Session::login(missing, kUser, kPassword);
        FAIL() << "logged in to a missing server";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 12154);
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST_F(LoginTest, enablingTheRoleChecksItsPassword)
{
    auto session = login();
    // a password that is not an identifier is written in double quotes, as in Oracle
    EXPECT_NO_THROW(executeSql(*session, std::string("SET ROLE KORAX_USER IDENTIFIED BY \"")
                                             + kRolePassword + "\""));
    try {
        executeSql(*session, "set role korax_user identified by senha_errada");
        FAIL() << "wrong role password accepted";
    } catch (const Error &e) {
        EXPECT_STREQ(e.what(), "ORA-01979: missing or invalid password for role 'KORAX_USER'");
    }
    try {
        executeSql(*session, "SET ROLE OUTRO_PAPEL IDENTIFIED BY x");
        FAIL() << "unknown role accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1919);
    }
}

TEST_F(LoginTest, whenTheServerRequiresTheRolePlantTablesNeedIt)
{
    const char *plantQuery = "select count(*) from korax_mat.almoxarifado";
    EXPECT_FALSE(roleRequired(dataDir()));
    EXPECT_NO_THROW(run(*login(), plantQuery)); // the default: no role needed

    setRoleRequired(dataDir(), true);
    auto session = login();
    try {
        run(*session, plantQuery);
        FAIL() << "plant table read without the role";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 942);
    }
    // what needs no grant still works: DUAL, the session's own tables, the packages
    EXPECT_NO_THROW(run(*session, "select sysdate from dual"));
    EXPECT_NO_THROW(run(*session, "select * from korax.korax_session"));
    EXPECT_NO_THROW(run(*session, "BEGIN KORAX.SET_NLS_PARAMETERS; END;"));
    EXPECT_THROW(executeSql(*session, "SET ROLE KORAX_USER IDENTIFIED BY errada"), Error);
    EXPECT_THROW(run(*session, plantQuery), Error);

    executeSql(*session, std::string("SET ROLE KORAX_USER IDENTIFIED BY \"") + kRolePassword + "\"");
    EXPECT_EQ(run(*session, plantQuery)[0][0].asInteger(), 0);
    // the table function reads the plant with its own rights, for a caller who may reach it
    const char *saldo = "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 0)) t";
    EXPECT_NO_THROW(run(*session, saldo));
    try {
        run(*login(), saldo);
        FAIL() << "the table function answered a session without the role";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 942);
    }
    try {
        run(*login(), "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_pendentes; end;");
        FAIL() << "the posting ran for a session without the role";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 942);
    }
}

TEST_F(LoginTest, passwordsAreStoredOnlyAsArgon2idHashes)
{
    QFile catalogue(QString::fromStdString(dataDir() + "/catalogue.db"));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    const QByteArray bytes = catalogue.readAll();
    EXPECT_FALSE(bytes.contains(kPassword));
    EXPECT_FALSE(bytes.contains(kRolePassword));
    EXPECT_TRUE(bytes.contains("$argon2id$"));
}

TEST_F(LoginTest, addedUsersLogInAndDuplicatesAreRefused)
{
    createUser(dataDir(), "operador", "balanca-01");
    EXPECT_EQ(Session::login(dataDir(), "OPERADOR", "balanca-01")->user(), "OPERADOR");
    try {
        createUser(dataDir(), "Operador", "outra");
        FAIL() << "duplicate user created";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1920);
    }
}

// The address alone says which engine a call goes to; a socket folder becomes a URL whose
// characters cannot add a connection parameter of their own.
TEST(ServerAddressTest, aUrlNamesPostgresAndEverythingElseADataDirectory)
{
    struct Case
    {
        const char *address;
        bool postgres;
        const char *asPostgres; // postgresAddress's answer, or "ORA-12154" when it refuses
    };
    const Case cases[] = {
        {"postgresql://plant@db.plant:5432/korax", true, "postgresql://plant@db.plant:5432/korax"},
        {"postgres://db/korax", true, "postgres://db/korax"},
        {"/run/korax", false, "postgresql://?host=/run/korax"},
        {"/tmp/a b&password=x#c", false, "postgresql://?host=/tmp/a%20b%26password%3Dx%23c"},
        {"/srv/câmara", false, "postgresql://?host=/srv/c%C3%A2mara"},
        {"servidor:5432", false, "ORA-12154"},
        {"dados/korax", false, "ORA-12154"},
        {"POSTGRESQL://db/korax", false, "ORA-12154"},
        {"", false, "ORA-12154"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isPostgresAddress(c.address), c.postgres) << c.address;
        std::string answer;
        try {
            answer = postgresAddress(c.address);
        } catch (const Error &e) {
            answer = "ORA-" + std::to_string(e.code());
        }
        EXPECT_EQ(answer, c.asPostgres) << c.address;
    }
}

TEST_F(LoginTest, initRefusesAnExistingServerAndAMissingRolePassword)
{
    InitOptions again;
    again.dataDir = dataDir();
    again.user = "outro";
    again.password = "x";
    again.rolePassword = "y";
    EXPECT_THROW(initServer(again), Error);
    // the existing server is untouched
    EXPECT_NO_THROW(login());

    InitOptions noRole;
    noRole.dataDir = m_tmp.filePath("second").toStdString();
    noRole.user = "u";
    noRole.password = "p";
    EXPECT_THROW(initServer(noRole), Error);
    EXPECT_THROW(Session::login(noRole.dataDir, "u", "p"), Error);
}

TEST_F(LoginTest, sysdateFollowsTheServerClockOffset)
{
    auto session = login();
    auto sysdate = [&] { return run(*session, "SELECT SYSDATE \"Data\" FROM DUAL")[0][0]; };
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const double localNow = dayCount(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(sysdate().type(), Value::Type::Date);
    EXPECT_NEAR(sysdate().asDouble(), localNow, 2.0 / 86400);

    setClockOffsetDays(dataDir(), 0.125 + 1.0 / 1440);
    EXPECT_DOUBLE_EQ(clockOffsetDays(dataDir()), 0.125 + 1.0 / 1440);
    EXPECT_NEAR(sysdate().asDouble() - localNow, 0.125 + 1.0 / 1440, 2.0 / 86400);
}

} // namespace
} // namespace korax::server::test
