// The plant's tables keep their columns' types and sizes on both servers: what the module
// and the plant's users write is converted as Oracle converts it, or refused whole.
#include "pg_fixture.h"

#include <korax/server/error.h>

namespace korax::server::test {
namespace {

using PlantColumnsTest = BothServersFixture;

const char *kBox = "insert into korax_pcp.lote_entrada (id_lote_entrada, sequencial_produto, codigo_almoxarifado,"
                   " numero_caixa, peso, data_etiqueta, data_movimentacao_entrada)"
                   " values (:id, 1, 1, :id, :peso, sysdate, sysdate)";

TEST_F(PlantColumnsTest, aWeightWrittenAsTextReadsWithTheSessionsDecimalCharacter)
{
    if (IsSkipped())
        return;
    std::unique_ptr<Session> embedded = loginEmbedded();
    std::unique_ptr<Session> pg = loginPgUser();
    for (Session *session : {embedded.get(), pg.get()}) {
        SCOPED_TRACE(session == pg.get() ? "PostgreSQL" : "embedded");
        run(*session, "BEGIN KORAX.SET_NLS_PARAMETERS; END;");
        run(*session, kBox, {{"id", Value::integer(990001)}, {"peso", Value::text("12,5")}});
        const auto stored = run(*session, "select peso, to_char(peso) from korax_pcp.lote_entrada"
                                          " where id_lote_entrada = 990001");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_DOUBLE_EQ(stored[0][0].asDouble(), 12.5);
        EXPECT_EQ(stored[0][1].asText(), "12,5");
        EXPECT_EQ(failureOf([&] {
                      run(*session, kBox, {{"id", Value::integer(990002)}, {"peso", Value::text("12.5")}});
                  }),
                  "ORA-01722: invalid number");
        // to the gram; a box of a billion kilograms does not fit NUMBER(12,3)
        run(*session, kBox, {{"id", Value::integer(990003)}, {"peso", Value::real(0.0125)}});
        EXPECT_EQ(run(*session, "select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 990003")[0][0]
                      .asText(),
                  ",013");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "update korax_pcp.lote_entrada set peso = peso * 100000000"
                                    " where id_lote_entrada >= 990001");
                  }),
                  "ORA-01438: value larger than specified precision allowed for this column");
        EXPECT_EQ(run(*session, "select to_char(sum(peso)) from korax_pcp.lote_entrada"
                                " where id_lote_entrada >= 990001")[0][0]
                      .asText(),
                  "12,513");
        EXPECT_EQ(run(*session, "select count(*) from korax_pcp.lote_entrada where id_lote_entrada >= 990001")[0][0]
                      .asInteger(),
                  2);
    }
}

// A block is one statement to its caller: a value too long in its second insert undoes its
// first; what the session wrote before the block stays.
TEST_F(PlantColumnsTest, aValueTooLongFailsTheBlockAndKeepsTheStatementsBeforeIt)
{
    if (IsSkipped())
        return;
    std::unique_ptr<Session> embedded = loginEmbedded();
    std::unique_ptr<Session> pg = loginPgUser();
    const std::string tooLong(61, 'x');
    for (Session *session : {embedded.get(), pg.get()}) {
        SCOPED_TRACE(session == pg.get() ? "PostgreSQL" : "embedded");
        run(*session, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (96, 'Doca 96')");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome)"
                                    " values (97, 'Doca 97'); insert into korax_mat.almoxarifado"
                                    " (codigo_almoxarifado, nome) values (98, :nome); END;",
                          {{"nome", Value::text(tooLong)}});
                  }),
                  "ORA-12899: value too large for column \"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\""
                  " (actual: 61, maximum: 60)");
        EXPECT_EQ(run(*session, "select count(*) from korax_mat.almoxarifado where codigo_almoxarifado >= 96")[0][0]
                      .asInteger(),
                  1);
        // the session's own table, whose N_VALUE is a NUMBER and NAME a VARCHAR2(100)
        run(*session, "BEGIN KORAX.SET_NLS_PARAMETERS; END;");
        run(*session, "insert into korax.korax_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', '3,5')");
        EXPECT_DOUBLE_EQ(run(*session, "select n_value from korax.korax_session")[0][0].asDouble(), 3.5);
        EXPECT_EQ(failureOf([&] {
                      run(*session, "insert into korax.korax_session (name) values (:n)",
                          {{"n", Value::text(std::string(101, 'n'))}});
                  }),
                  "ORA-12899: value too large for column \"KORAX\".\"KORAX_SESSION\".\"NAME\""
                  " (actual: 101, maximum: 100)");
        EXPECT_EQ(run(*session, "select count(*) from korax.korax_session")[0][0].asInteger(), 1);
    }
}

} // namespace
} // namespace korax::server::test
