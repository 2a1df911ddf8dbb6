#include "pg_fixture.h"

#include <korax/server/address.h>
#include <korax/server/error.h>
#include <korax/server/session.h>
#include <korax/server/settings.h>

namespace korax::server::test {
namespace {

class PgSessionTest : public PgFixture
{
protected:
    // The order matters: the view goes into the korax schema that initPg makes, and the login
    // comes last, when the plant user exists and may read the view.
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the server is used.
        if (IsSkipped())
            return;
        initPg(true, 8, 4, 2);
        // as many rows as a report may read, made by the server as they are read
        m_db->admin("create view korax.numeros as select g from generate_series(1, 2000000) g");
        // The view is made over the administrator's connection, so the plant user could not read
        // it without this grant.
        m_db->admin("grant select on korax.numeros to public");
        m_session = loginPgUser();
    }
    // Stays null when the test is skipped.
    std::unique_ptr<Session> m_session;
};

TEST_F(PgSessionTest, fieldsAreTypedAndBindsTravelAsValues)
{
    auto q = m_session->prepare("select 42 n, 2.5 f, max(peso) d, :quando quando, :t t, null nada,"
                                " max(data_etiqueta) etiqueta from korax_pcp.lote_entrada where :t is not null");
    EXPECT_EQ(q->parameterNames(), (std::vector<std::string>{"quando", "t"}));
    const double when = dayCount(2026, 6, 15, 7, 30, 15) + 0.25 / 86400; // a quarter second past
    q->bind(":QUANDO", Value::date(when));
    q->bind("t", Value::text("O'Brien'); drop table korax_ven.produto; --"));
    q->execute();
    std::vector<ColumnType> types;
    for (const Column &c : q->columns())
        types.push_back(c.type);
    EXPECT_EQ(types, (std::vector<ColumnType>{ColumnType::Integer, ColumnType::Float, ColumnType::Float,
                                              ColumnType::Date, ColumnType::String, ColumnType::String,
                                              ColumnType::Date}));
    EXPECT_EQ(q->columns()[3].name, "QUANDO");
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).asInteger(), 42);
    EXPECT_EQ(q->value(1).asDouble(), 2.5);
    EXPECT_GT(q->value(2).asDouble(), 0);
    EXPECT_EQ(q->value(3).type(), Value::Type::Date);
    // a DATE keeps whole seconds, as on Oracle: the quarter second is gone
    EXPECT_NEAR(q->value(3).asDouble(), when - 0.25 / 86400, 1e-10);
    EXPECT_EQ(q->value(4).asText(), "O'Brien'); drop table korax_ven.produto; --");
    EXPECT_TRUE(q->value(5).isNull());
    EXPECT_EQ(q->value(6).type(), Value::Type::Date);
    EXPECT_FALSE(q->next());
    EXPECT_EQ(failureOf([&] { q->bind("3", Value::integer(1)); }), "ORA-01036: illegal variable name/number");
    // '' is NULL, as on Oracle
    q->bind("t", Value::text(""));
    q->execute();
    ASSERT_TRUE(q->next());
    EXPECT_TRUE(q->value(4).isNull());
    EXPECT_TRUE(q->value(6).isNull());
    EXPECT_EQ(run(*m_session, "select count(*) from korax_ven.produto")[0][0].asInteger(), 8);
}

// A query of millions of rows opens at once and reads a batch at a time. Other statements
// run while it is open: a write is committed at once, a failing one changes nothing, and
// the open query reads on.
TEST_F(PgSessionTest, queriesReadLazilyWhileOtherStatementsRun)
{
    // At 200 characters a row the result is some 400 MB, far too much to be loaded when the query
    // opens.
    auto big = m_session->prepare("select g, lpad('x', 200, 'x') from korax.numeros");
    big->execute();
    ASSERT_TRUE(big->next());
    EXPECT_EQ(big->value(0).asInteger(), 1);
    ASSERT_TRUE(big->next());
    EXPECT_EQ(big->value(0).asInteger(), 2);
    EXPECT_EQ(run(*m_session, "select 7 from dual")[0][0].asInteger(), 7);
    ASSERT_TRUE(big->next());
    EXPECT_EQ(big->value(0).asInteger(), 3);
    big.reset();

    // a write commits at once: what the open query has still to read is kept for it
    auto report = m_session->prepare("select g from korax.numeros where g <= 5000");
    report->execute();
    // Row 1 is taken here, before the write, which is why the later loop starts at 2.
    ASSERT_TRUE(report->next());
    // The count before the insert, so the loop near the end can expect exactly one more row.
    const long long stores = run(*m_session, "select count(*) from korax_mat.almoxarifado")[0][0].asInteger();
    run(*m_session, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (90, 'Doca')");
    EXPECT_EQ(failureOf([&] { run(*m_session, "insert into korax_mat.almoxarifado values (91, 1/0)"); }),
              "ORA-01476: divisor is equal to zero");
    EXPECT_EQ(failureOf([&] { run(*m_session, "select 1/0 from dual"); }), "ORA-01476: divisor is equal to zero");
    // another workstation sees the write, and only it, while this one still reads
    auto other = loginPgUser();
    // Codes 90 and 91 were both tried. A count of 1 shows that the first is visible to others and
    // the failed one left nothing.
    EXPECT_EQ(run(*other, "select count(*) from korax_mat.almoxarifado where codigo_almoxarifado >= 90")[0][0].asInteger(),
              1);
    // past the first batches, fetched from the cursor the commit kept
    for (int expected = 2; expected <= 5000; ++expected) {
        ASSERT_TRUE(report->next());
        ASSERT_EQ(report->value(0).asInteger(), expected);
    }
    EXPECT_FALSE(report->next());
    report.reset();
    EXPECT_EQ(run(*m_session, "select 7 from dual")[0][0].asInteger(), 7);
    // a query read to its end, and one given up after a few rows, close their cursors
    for (int i = 0; i < 3; ++i) {
        // The one row added is number 90, so the failed insert did not count here either.
        EXPECT_EQ(run(*m_session, "select codigo_almoxarifado from korax_mat.almoxarifado").size(),
                  std::size_t(stores + 1));
        // Goes out of scope at the end of each pass with nearly all its rows unread, which has to
        // release its cursor.
        auto partial = m_session->prepare("select g from korax.numeros");
        partial->execute();
        ASSERT_TRUE(partial->next());
    }
    // A cursor or transaction left open would show the connection as idle in a transaction. The
    // query goes by user name, so it covers the second session as well.
    EXPECT_EQ(m_db->admin("select count(*) from pg_stat_activity where usename = $1"
                          " and state = 'idle in transaction'", {m_user})[0][0], "0");
}

// A block is one transaction, and with a query open it runs in a savepoint of the reads'
// transaction: a failure anywhere in it undoes all of it and leaves the query reading.
TEST_F(PgSessionTest, aFailingBlockChangesNothingWithOrWithoutAnOpenQuery)
{
    const char *stores = "select count(*) from korax_mat.almoxarifado where codigo_almoxarifado >= 90";
    const char *failing[] = {
        // the second insert repeats the key
        "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (91, 'A');"
        " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (91, 'B'); END;",
        // the first statement succeeds, then a routine refuses its arguments
        "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (92, 'A');"
        " KORAX.PKG_KORAX.SET_EMPRESA(1, 2); END;",
    };
    for (const bool reading : {false, true}) {
        std::unique_ptr<Statement> report;
        if (reading) {
            report = m_session->prepare("select g from korax.numeros where g <= 3000");
            report->execute();
            ASSERT_TRUE(report->next());
        }
        for (const char *sql : failing) {
            SCOPED_TRACE(std::string(reading ? "reading: " : "") + sql);
            EXPECT_EQ(failureOf([&] { run(*m_session, sql); }).substr(0, 4), "ORA-");
            EXPECT_EQ(run(*m_session, stores)[0][0].asInteger(), 0);
        }
        // a sound block after them is written, and published to another workstation at once
        run(*m_session, "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (93, 'A');"
                        " update korax_mat.almoxarifado set nome = 'B' where codigo_almoxarifado = 93; END;");
        EXPECT_EQ(run(*loginPgUser(), "select nome from korax_mat.almoxarifado where codigo_almoxarifado = 93")[0][0]
                      .asText(),
                  "B");
        run(*m_session, "delete from korax_mat.almoxarifado where codigo_almoxarifado = 93");
        if (reading) {
            for (int expected = 2; expected <= 3000; ++expected) {
                ASSERT_TRUE(report->next());
                ASSERT_EQ(report->value(0).asInteger(), expected);
            }
            EXPECT_FALSE(report->next());
        }
    }
    EXPECT_EQ(m_db->admin("select count(*) from pg_stat_activity where usename = $1"
                          " and state <> 'idle'", {m_user})[0][0], "0");
}

TEST_F(PgSessionTest, serverErrorsComeBackInTheServersCatalogue)
{
    struct Case
    {
        const char *sql;
        const char *error;
    };
    // All cases run in turn on the same session, so each one also depends on the session having
    // recovered from the failure before it. The unique violation is expected to name the schema,
    // table and column rather than PostgreSQL's constraint.
    const std::vector<Case> cases{
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (1, 'X')",
         "ORA-00001: unique constraint (KORAX_MAT.ALMOXARIFADO.CODIGO_ALMOXARIFADO) violated"},
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado) values (77)",
         "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")"},
        {"insert into korax_pcp.inventario_produto (id_inventario, sequencial_produto) values (999, 1)",
         "ORA-02291: integrity constraint violated - parent key not found"},
        {"delete from korax_pcp.inventario", "ORA-02292: integrity constraint violated - child record found"},
        {"select * from korax_pcp.nao_existe", "ORA-00942: table or view does not exist"},
        {"select 1 / 0 from dual", "ORA-01476: divisor is equal to zero"},
        {"select to_number('abc') from dual", "ORA-01722: invalid number"},
        {"select codigo_produto from korax_ven.produto where descricao = 1", "ORA-01722: invalid number"},
        {"select (select codigo_produto from korax_ven.produto) from dual",
         "ORA-01427: single-row subquery returns more than one row"},
        {"select to_date('31/02/2026', 'DD/MM/YYYY') from dual", "ORA-01839: date not valid for month specified"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failureOf([&] { run(*m_session, c.sql); }), c.error) << c.sql;
    // a failed statement changed nothing and the session goes on
    EXPECT_EQ(run(*m_session, "select count(*) from korax_ven.produto")[0][0].asInteger(), 8);
    // the generated keys continue after the plant's highest
    run(*m_session, "insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura)"
                    " select id_inventario_produto, 1, 'M' from korax_pcp.inventario_produto where rownum <= 1");
}

// A server whose values are kept by another version (or made before versions were kept, with
// no function to tell) is refused at log-in, with what to do.
TEST_F(PgSessionTest, aServerMadeByAnEarlierVersionIsRefusedAtLogIn)
{
    for (const char *change : {"CREATE OR REPLACE FUNCTION korax.storage_version() RETURNS integer"
                               " LANGUAGE sql IMMUTABLE AS 'SELECT 1'",
                               "CREATE OR REPLACE FUNCTION korax.storage_version() RETURNS integer"
                               " LANGUAGE sql IMMUTABLE AS 'SELECT 2'",
                               "DROP FUNCTION korax.storage_version()"}) {
        SCOPED_TRACE(change);
        m_db->admin(change);
        EXPECT_EQ(failureOf([&] { loginPgUser(); }),
                  "ORA-01122: database file of the server failed verification check: the server was made by an"
                  " earlier version of korax-server, which keeps its values otherwise; make it again with"
                  " korax-server init (a new folder or database)");
    }
}

TEST_F(PgSessionTest, theServerClockRunsWithItsOffset)
{
    const char *now = "select sysdate from dual";
    const double before = run(*m_session, now)[0][0].asDouble();
    setClockOffsetDays(m_db->adminUrl(), 2.5);
    EXPECT_NEAR(run(*m_session, now)[0][0].asDouble() - before, 2.5, 0.001);
}

TEST_F(PgSessionTest, aServerThatIsDownOrDropsTheConnectionIsAClearError)
{
    const std::string down = failureOf([&] { Session::login(postgresAddress("/tmp/korax-nenhum-servidor"), m_user, kPassword); });
    EXPECT_EQ(down.rfind("ORA-12154:", 0), 0u) << down;
    const std::string notUrl = failureOf([&] { postgresAddress("servidor:5432"); });
    EXPECT_EQ(notUrl.rfind("ORA-12154:", 0), 0u) << notUrl;

    // the connection drops in the middle of a report
    const auto pids = m_db->admin("select pid from pg_stat_activity where usename = $1", {m_user});
    ASSERT_EQ(pids.size(), 1u);
    const std::string pid = pids[0][0];
    auto report = m_session->prepare("select g from korax.numeros");
    report->execute();
    ASSERT_TRUE(report->next());
    m_db->admin("select pg_terminate_backend($1::int)", {pid});
    const std::string lost = failureOf([&] {
        for (int i = 0; i < 5000000 && report->next(); ++i) {
        }
    });
    EXPECT_EQ(lost.rfind("ORA-", 0), 0u) << lost;
    EXPECT_NE(lost, "(no error)");
    report.reset();
    const std::string after = failureOf([&] { run(*m_session, "select 1 from dual"); });
    EXPECT_EQ(after.rfind("ORA-12154:", 0), 0u) << after;
}

} // namespace
} // namespace korax::server::test
