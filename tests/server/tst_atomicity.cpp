#include "server_fixture.h"

#include <korax/server/error.h>

#include <chrono>
#include <thread>

namespace korax::server::test {
namespace {

class AtomicityTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        createServer(true, 6, 4, 3, 5);
        m_session = login();
    }

    std::vector<Row> snapshot()
    {
        return run(*m_session, "select codigo_almoxarifado, nome from korax_mat.almoxarifado"
                               " order by codigo_almoxarifado");
    }

    std::unique_ptr<Session> m_session;
};

bool sameRows(const std::vector<Row> &a, const std::vector<Row> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i][0].asInteger() != b[i][0].asInteger() || a[i][1].asText() != b[i][1].asText())
            return false;
    }
    return true;
}

TEST_F(AtomicityTest, aFailingBlockOrStatementChangesNothing)
{
    const auto before = snapshot();
    const std::vector<std::string> failing{
        // the first DML succeeds, then a procedure call fails
        "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (90, 'Nova');"
        " update korax_mat.almoxarifado set nome = 'Trocado' where codigo_almoxarifado = 1;"
        " KORAX.PKG_KORAX.SET_EMPRESA(1, 2); END;",
        // the second insert repeats the key
        "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (91, 'A');"
        " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (91, 'B'); END;",
        // one statement over many rows, failing on a later row
        "update korax_mat.almoxarifado set codigo_almoxarifado = 6 where codigo_almoxarifado >= 1",
        // an unknown routine
        "BEGIN delete korax_mat.almoxarifado; KORAX.PKG_NADA.FAZ; END;",
    };
    for (const auto &sql : failing) {
        EXPECT_THROW(run(*m_session, sql), Error) << sql;
        EXPECT_TRUE(sameRows(snapshot(), before)) << sql;
    }
    // and a sound block does its work, in order
    run(*m_session, "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome)"
                    " values (:c, :n); update korax_mat.almoxarifado set nome = nome || ' (nova)'"
                    " where codigo_almoxarifado = :c; END;",
        {{"c", Value::real(77)}, {"n", Value::text("Câmara 77")}});
    const auto added = run(*m_session, "select nome from korax_mat.almoxarifado where"
                                       " codigo_almoxarifado = 77");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0][0].asText(), "Câmara 77 (nova)");
}

TEST_F(AtomicityTest, bindsAreNamedCaseInsensitivelyAndUnknownNamesAreRefused)
{
    auto statement = m_session->prepare(
        "select nome from korax_mat.almoxarifado where codigo_almoxarifado = :Codigo"
        " or codigo_almoxarifado = :CODIGO + 100");
    ASSERT_EQ(statement->parameterNames(), std::vector<std::string>{"Codigo"});
    statement->bind("codigo", Value::real(2));
    statement->execute();
    ASSERT_TRUE(statement->next());
    EXPECT_EQ(statement->value(0).asText(), "Câmara Fria 02 - Suínos");
    EXPECT_FALSE(statement->next());
    try {
        statement->bind("outro", Value::integer(1));
        FAIL() << "unknown bind accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1036);
    }
    // an unbound parameter is NULL
    statement->clearBindings();
    statement->execute();
    EXPECT_FALSE(statement->next());
}

TEST_F(AtomicityTest, resultColumnsCarryTheirDeclaredTypes)
{
    auto statement = m_session->prepare(
        "select i.id_inventario, i.data, i.data_base_estoque, a.nome, 1.5 * 2 dobro"
        " from korax_pcp.inventario i, korax_mat.almoxarifado a"
        " where a.codigo_almoxarifado = i.codigo_almoxarifado order by i.id_inventario");
    const auto &cols = statement->columns();
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].type, ColumnType::Integer);
    EXPECT_EQ(cols[1].type, ColumnType::Date);
    EXPECT_EQ(cols[2].type, ColumnType::Date);
    EXPECT_EQ(cols[3].type, ColumnType::String);
    EXPECT_EQ(cols[4].name, "DOBRO");
    statement->execute();
    ASSERT_TRUE(statement->next());
    EXPECT_EQ(statement->value(1).type(), Value::Type::Date);
    EXPECT_EQ(statement->value(4).type(), Value::Type::Float);
    EXPECT_EQ(statement->columns()[4].type, ColumnType::Float);
}

TEST_F(AtomicityTest, unknownTablesFailWithTheOracleError)
{
    try {
        m_session->prepare("select * from korax_pcp.nao_existe")->execute();
        FAIL() << "query on a missing table ran";
    } catch (const Error &e) {
        EXPECT_STREQ(e.what(), "ORA-00942: table or view does not exist");
    }
}

} // namespace
} // namespace korax::server::test

namespace korax::server::test {
namespace {

// Runs long enough to be stopped: a count to a billion.
const char *kEndless = "with t (n) as (select 1 from dual union all select n + 1 from t where n < 1000000000) ";

TEST_F(AtomicityTest, aCancelledStatementStopsWithOra01013AndChangesNothing)
{
    const std::vector<Row> before = snapshot();
    const struct
    {
        const char *what;
        std::string sql;
    } cases[] = {
        {"query", std::string(kEndless) + "select count(*) from t"},
        {"insert", std::string("insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) "
                               "select n + 1000, 'x' from (")
                       + kEndless + "select n from t)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto statement = m_session->prepare(c.sql);
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m_session->cancel();
        });
        std::string failure;
        try {
            statement->execute();
        } catch (const Error &e) {
            failure = e.what();
        }
        canceller.join();
        EXPECT_EQ(failure, "ORA-01013: user requested cancel of current operation");
        EXPECT_TRUE(sameRows(snapshot(), before));  // and the session goes on
    }
}

} // namespace
} // namespace korax::server::test
