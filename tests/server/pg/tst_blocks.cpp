// Anonymous blocks as both servers run them: RAISE_APPLICATION_ERROR fails the block with
// the application's code and text, and undoes what the block wrote before it.
#include "pg_fixture.h"

#include <korax/server/error.h>

#include <chrono>
#include <thread>

namespace korax::server::test {
namespace {

using BlocksTest = BothServersFixture;

TEST_F(BlocksTest, raiseApplicationErrorFailsTheBlockWithItsCodeAndText)
{
    if (IsSkipped())
        return;
    struct Case { const char *block; const char *error; };
    const Case cases[] = {
        {"BEGIN raise_application_error(-20001, 'Inventário fechado'); END;", "ORA-20001: Inventário fechado"},
        {"begin RAISE_APPLICATION_ERROR(-20999, 'Produto ' || 12 || ' sem saldo'); end;",
         "ORA-20999: Produto 12 sem saldo"},
        {"BEGIN raise_application_error(-20000, 42); END;", "ORA-20000: 42"},
        {"BEGIN raise_application_error(-20100, null); END;", "ORA-20100: "},
        {"BEGIN raise_application_error(-1, 'x'); END;",
         "ORA-21000: error number argument to raise_application_error of -1 is out of range"},
        {"BEGIN raise_application_error(-21000, 'x'); END;",
         "ORA-21000: error number argument to raise_application_error of -21000 is out of range"},
    };
    const char *stores = "select count(*) from korax_mat.almoxarifado where codigo_almoxarifado = 95";
    for (auto &[server, session] : bothServers()) {
        SCOPED_TRACE(server);
        for (const Case &c : cases)
            EXPECT_EQ(failureOf([&] { run(*session, c.block); }), c.error) << c.block;
        EXPECT_EQ(failureOf([&] {
                      run(*session, "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome)"
                                    " values (95, 'Doca'); raise_application_error(-20002, 'desfeito'); END;");
                  }),
                  "ORA-20002: desfeito");
        EXPECT_EQ(run(*session, stores)[0][0].asInteger(), 0);
    }
}

// DECLARE: variables start NULL (or with their value), take what is assigned in their
// type, and are read by the statements after; a text longer than its variable is ORA-06502.
TEST_F(BlocksTest, declaredVariablesHoldValuesForTheStatementsAfter)
{
    if (IsSkipped())
        return;
    const char *store = "select nome from korax_mat.almoxarifado where codigo_almoxarifado = :c";
    for (auto &[server, session] : bothServers()) {
        SCOPED_TRACE(server);
        run(*session, "DECLARE n NUMBER := 2; nome_doca VARCHAR2(20); BEGIN n := n * 48; nome_doca := 'Doca ' || n;"
                      " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (n, nome_doca); END;");
        EXPECT_EQ(run(*session, store, {{"c", Value::integer(96)}}).at(0).at(0).asText(), "Doca 96");
        // a caller's bind beside the variables; a NUMBER(p, s) rounds; NULL until assigned
        run(*session, "declare\n  base number(5, 1) default :b;\n  nada varchar2(5);\nbegin\n"
                      "  insert into korax_mat.almoxarifado (codigo_almoxarifado, nome)"
                      " values (base * 2, nvl(nada, 'vazio') || '-' || base);\nend;",
                      {{"b", Value::real(48.54)}});
        EXPECT_EQ(run(*session, store, {{"c", Value::real(97)}}).at(0).at(0).asText(), "vazio-48.5");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "DECLARE msg VARCHAR2(40); BEGIN msg := 'Inventário ' || 7 || ' fechado';"
                                    " raise_application_error(-20005, msg); END;");
                  }),
                  "ORA-20005: Inventário 7 fechado");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "DECLARE curto VARCHAR2(3); BEGIN curto := 'Doca'; END;");
                  }),
                  "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");
        EXPECT_EQ(failureOf([&] { run(*session, "BEGIN nao_declarada := 1; END;"); }),
                  "ORA-06550: line 1, column 7: PLS-00201: identifier 'NAO_DECLARADA' must be declared");
        run(*session, "delete from korax_mat.almoxarifado where codigo_almoxarifado >= 96");
    }
}

// On the plant's own schema: %TYPE takes a column's declared size (NOME VARCHAR2(60), PESO
// NUMBER(12,3)) on both servers; a value read between two writes keeps the block one
// transaction, undone as a whole when it fails.
TEST_F(BlocksTest, columnTypesAndOneTransactionPerBlock)
{
    if (IsSkipped())
        return;
    const char *store = "select nome from korax_mat.almoxarifado where codigo_almoxarifado = 97";
    const char *stores = "select count(*) from korax_mat.almoxarifado where codigo_almoxarifado >= 95";
    for (auto &[server, session] : bothServers()) {
        SCOPED_TRACE(server);
        EXPECT_EQ(failureOf([&] {
                      run(*session, "DECLARE n korax_mat.almoxarifado.nome%TYPE := rpad('x', 61, 'x'); BEGIN NULL; END;");
                  }),
                  "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");
        run(*session, "DECLARE n korax_mat.almoxarifado.nome%TYPE := rpad('x', 60, 'x');"
                      " p korax_pcp.lote_entrada.peso%TYPE := 14.7256; BEGIN"
                      " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (97, length(n) || '/' || p);"
                      " END;");
        EXPECT_EQ(run(*session, store).at(0).at(0).asText(), "60/14.726");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "DECLARE n NUMBER; BEGIN"
                                    " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (95, 'Doca');"
                                    " n := 1; IF n = 1 THEN"
                                    " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (96, 'Doca');"
                                    " END IF; raise_application_error(-20002, 'desfeito'); END;");
                  }),
                  "ORA-20002: desfeito");
        EXPECT_EQ(run(*session, stores)[0][0].asInteger(), 1);
        run(*session, "delete from korax_mat.almoxarifado where codigo_almoxarifado >= 95");
    }
}

// A block's steps on each server's own runtime: SELECT INTO, a loop and a test between
// the statements, the column read before a variable of its name.
TEST_F(BlocksTest, selectIntoLoopsAndTestsRunOnBothServers)
{
    if (IsSkipped())
        return;
    const char *store = "select nome from korax_mat.almoxarifado where codigo_almoxarifado = 99";
    for (auto &[server, session] : bothServers()) {
        SCOPED_TRACE(server);
        run(*session, "DECLARE nome korax_mat.almoxarifado.nome%TYPE; total NUMBER := 0; BEGIN"
                      " FOR codigo IN 95..97 LOOP"
                      " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (codigo, 'Doca ' || codigo);"
                      " END LOOP;"
                      " SELECT count(*) INTO total FROM korax_mat.almoxarifado WHERE codigo_almoxarifado >= 95"
                      " AND nome = nome;"
                      " SELECT nome INTO nome FROM korax_mat.almoxarifado WHERE codigo_almoxarifado = 96;"
                      " IF total = 3 THEN nome := nome || ' de 3'; ELSE nome := 'errado'; END IF;"
                      " insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (99, nome); END;");
        EXPECT_EQ(run(*session, store).at(0).at(0).asText(), "Doca 96 de 3");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "DECLARE n VARCHAR2(60); BEGIN SELECT nome INTO n FROM korax_mat.almoxarifado"
                                    " WHERE codigo_almoxarifado >= 95; END;");
                  }),
                  "ORA-01422: exact fetch returns more than requested number of rows");
        EXPECT_EQ(failureOf([&] {
                      run(*session, "DECLARE n VARCHAR2(60); BEGIN SELECT nome INTO n FROM korax_mat.almoxarifado"
                                    " WHERE codigo_almoxarifado = 94; END;");
                  }),
                  "ORA-01403: no data found");
        run(*session, "delete from korax_mat.almoxarifado where codigo_almoxarifado >= 95");
    }
}

// A loop that runs no statement still stops when the session is cancelled.
TEST_F(BlocksTest, anEndlessLoopStopsWhenCancelled)
{
    if (IsSkipped())
        return;
    for (auto &[server, session] : bothServers()) {
        SCOPED_TRACE(server);
        for (const char *block : {"BEGIN LOOP NULL; END LOOP; END;", "DECLARE i NUMBER := 0; BEGIN WHILE 1 = 1 LOOP i := i + 1; END LOOP; END;"}) {
            auto statement = session->prepare(block);
            std::thread canceller([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                session->cancel();
            });
            EXPECT_EQ(failureOf([&] { statement->execute(); }), "ORA-01013: user requested cancel of current operation")
                << block;
            canceller.join();
        }
        EXPECT_EQ(run(*session, "select 1 from dual")[0][0].asInteger(), 1);
    }
}

} // namespace
} // namespace korax::server::test
