#include "pg_fixture.h"

#include <korax/server/error.h>
#include <korax/server/pg_server.h>
#include <korax/server/settings.h>

namespace korax::server::test {
namespace {

class PgSessionTest : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped())
            return;
        initPg(true, 8, 4, 2);
        m_session = loginPgUser();
    }
    std::unique_ptr<Session> m_session;
};

TEST_F(PgSessionTest, fieldsAreTypedAndBindsTravelAsValues)
{
    auto q = m_session->prepare("select 42::bigint as n, 2.5::float8 as f, 1.25::numeric as d,"
                                " $1::timestamp as quando, $2::text as t, null::text as nada, true as sim");
    std::vector<ColumnType> types;
    for (const Column &c : q->columns())
        types.push_back(c.type);
    EXPECT_EQ(types, (std::vector<ColumnType>{ColumnType::Integer, ColumnType::Float, ColumnType::Float,
                                              ColumnType::Date, ColumnType::String, ColumnType::String,
                                              ColumnType::Integer}));
    EXPECT_EQ(q->columns()[3].name, "QUANDO");
    EXPECT_EQ(q->parameterNames(), (std::vector<std::string>{"1", "2"}));
    const double when = dayCount(2026, 6, 15, 7, 30, 15) + 0.25 / 86400; // a quarter second past
    q->bind("1", Value::date(when));
    q->bind("2", Value::text("O'Brien'); drop table korax_ven.produto; --"));
    q->execute();
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).asInteger(), 42);
    EXPECT_EQ(q->value(1).asDouble(), 2.5);
    EXPECT_EQ(q->value(2).asDouble(), 1.25);
    EXPECT_EQ(q->value(3).type(), Value::Type::Date);
    EXPECT_NEAR(q->value(3).asDouble(), when, 1e-10);
    EXPECT_EQ(q->value(4).asText(), "O'Brien'); drop table korax_ven.produto; --");
    EXPECT_TRUE(q->value(5).isNull());
    EXPECT_EQ(q->value(6).asInteger(), 1);
    EXPECT_FALSE(q->next());
    EXPECT_EQ(failureOf([&] { q->bind("3", Value::integer(1)); }), "ORA-01036: illegal variable name/number");
    EXPECT_EQ(run(*m_session, "select count(*) from korax_ven.produto")[0][0].asInteger(), 8);
}

// A query of millions of rows opens at once and reads one row at a time; another statement
// waits for it, and a statement that is given up leaves the connection usable.
TEST_F(PgSessionTest, queriesReadLazilyOneAtATime)
{
    auto big = m_session->prepare("select g, repeat('x', 200) from generate_series(1, 20000000) g");
    big->execute();
    ASSERT_TRUE(big->next());
    EXPECT_EQ(big->value(0).asInteger(), 1);
    ASSERT_TRUE(big->next());
    EXPECT_EQ(big->value(0).asInteger(), 2);
    EXPECT_EQ(failureOf([&] { run(*m_session, "select 1"); }),
              "ORA-03127: no new operations allowed until the active operation ends");
    big.reset();
    EXPECT_EQ(run(*m_session, "select 7")[0][0].asInteger(), 7);
}

TEST_F(PgSessionTest, serverErrorsComeBackInTheServersCatalogue)
{
    struct Case
    {
        const char *sql;
        const char *error;
    };
    const std::vector<Case> cases{
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (1, 'X')",
         "ORA-00001: unique constraint (KORAX_MAT.ALMOXARIFADO.CODIGO_ALMOXARIFADO) violated"},
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado) values (77)",
         "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")"},
        {"insert into korax_pcp.inventario_produto (id_inventario, sequencial_produto) values (999, 1)",
         "ORA-02291: integrity constraint violated - parent key not found"},
        {"delete from korax_pcp.inventario", "ORA-02292: integrity constraint violated - child record found"},
        {"select * from korax_pcp.nao_existe", "ORA-00942: table or view does not exist"},
        {"select 1 / 0", "ORA-01476: divisor is equal to zero"},
        {"select 'abc'::integer", "ORA-01722: invalid number"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failureOf([&] { run(*m_session, c.sql); }), c.error) << c.sql;
    // a failed statement changed nothing and the session goes on
    EXPECT_EQ(run(*m_session, "select count(*) from korax_ven.produto")[0][0].asInteger(), 8);
    // the generated keys continue after the plant's highest
    run(*m_session, "insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura)"
                    " select id_inventario_produto, 1, 'M' from korax_pcp.inventario_produto limit 1");
}

TEST_F(PgSessionTest, theServerClockRunsWithItsOffset)
{
    const char *ahead = "select extract(epoch from korax.sysdate() - localtimestamp) / 86400";
    EXPECT_NEAR(run(*m_session, ahead)[0][0].asDouble(), 0, 0.001);
    setPgClockOffsetDays(m_db->adminUrl(), 2.5);
    EXPECT_NEAR(run(*m_session, ahead)[0][0].asDouble(), 2.5, 0.001);
}

TEST_F(PgSessionTest, aServerThatIsDownOrDropsTheConnectionIsAClearError)
{
    const std::string down = failureOf([&] { loginPg("/tmp/korax-nenhum-servidor", m_user, kPassword); });
    EXPECT_EQ(down.rfind("ORA-12154:", 0), 0u) << down;
    const std::string notUrl = failureOf([&] { loginPg("servidor:5432", m_user, kPassword); });
    EXPECT_EQ(notUrl.rfind("ORA-12154:", 0), 0u) << notUrl;

    // the connection drops in the middle of a report
    const std::string pid = std::to_string(run(*m_session, "select pg_backend_pid()")[0][0].asInteger());
    auto report = m_session->prepare("select g from generate_series(1, 5000000) g");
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
    const std::string after = failureOf([&] { run(*m_session, "select 1"); });
    EXPECT_EQ(after.rfind("ORA-12154:", 0), 0u) << after;
}

} // namespace
} // namespace korax::server::test
