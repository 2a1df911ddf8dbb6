#include "pg_fixture.h"

#include <korax/server/error.h>

#include <charconv>

namespace korax::server::test {
namespace {

std::string text(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return "NULL";
    case Value::Type::Integer: return std::to_string(v.asInteger());
    case Value::Type::Float:
    case Value::Type::Date: {
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, v.asDouble());
        return std::string(buf, r.ptr);
    }
    case Value::Type::Text: return "'" + v.asText() + "'";
    }
    return "?";
}

std::vector<std::string> texts(const std::vector<Row> &rows)
{
    std::vector<std::string> out;
    for (const Row &row : rows) {
        std::string line;
        for (const Value &v : row)
            line += text(v) + " | ";
        out.push_back(line);
    }
    return out;
}

using PgRoutinesTest = BothServersFixture;

TEST_F(PgRoutinesTest, previousBalanceMatchesTheEmbeddedServerForEveryInventoryAndOption)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    std::size_t rows = 0;
    for (int inventory : {1, 2, 3, 4, 5, 6, 99}) {
        for (int option : {0, 1}) {
            SCOPED_TRACE("inventory " + std::to_string(inventory) + " option " + std::to_string(option));
            const auto want = run(*embedded, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(:i, :o))",
                                  {{"i", Value::integer(inventory)}, {"o", Value::integer(option)}});
            const auto got = run(*pg, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(:i, :o))",
                                 {{"i", Value::integer(inventory)}, {"o", Value::integer(option)}});
            EXPECT_EQ(texts(got), texts(want));
            rows += got.size();
        }
    }
    EXPECT_GT(rows, 20u);
    // the table function's columns, as the module reads them
    auto query = pg->prepare("select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(:i, :o))");
    std::vector<std::string> names;
    for (const Column &c : query->columns())
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ID_INVENTARIO", "ID_INVENTARIO_PRODUTO", "CODIGO_PRODUTO",
                                               "DESCRICAO_PRODUTO", "PESO_ESTOQUE", "QUANTIDADE_ESTOQUE"}));
    // an option outside 0 and 1 is the same application error on both
    const std::string embeddedError = failureOf([&] {
        run(*embedded, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 2))");
    });
    EXPECT_EQ(failureOf([&] { run(*pg, "select * from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 2))"); }),
              embeddedError);
    EXPECT_EQ(embeddedError.rfind("ORA-20001", 0), 0u) << embeddedError;
}

TEST_F(PgRoutinesTest, errorMessagesAndTheSessionCompanyAsOnTheEmbeddedServer)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    for (const std::string raw :
         {"ORA-00942: table or view does not exist", "ORA-20100: CTB_ONLINE - Conta inexistente\nsegunda linha",
          "ORA-20123:   texto da aplicação\r\nmais", "falha sem código", "ORA-12345: desconhecido",
          "ORA-1234 curto; depois ORA-01017: invalid username/password; logon denied",
          "Erro: ORA-00001: unique constraint (X) violated"}) {
        SCOPED_TRACE(raw);
        const auto want = run(*embedded, "select korax.pkg_erro.mensagem_erro(:t) from dual", {{"t", Value::text(raw)}});
        const auto got = run(*pg, "select korax.pkg_erro.mensagem_erro(:t) from dual", {{"t", Value::text(raw)}});
        EXPECT_EQ(texts(got), texts(want));
    }
    EXPECT_EQ(texts(run(*pg, "select korax.pkg_erro.mensagem_erro(null) from dual")), (std::vector<std::string>{"NULL | "}));

    auto other = loginPgUser();
    const char *company = "select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual";
    EXPECT_TRUE(run(*pg, company)[0][0].isNull());
    run(*pg, "begin korax.pkg_korax.set_empresa(:c); end;", {{"c", Value::real(2)}});
    EXPECT_EQ(run(*pg, company)[0][0].asInteger(), 2);
    EXPECT_TRUE(run(*other, company)[0][0].isNull());

    // the session's NLS settings: dates and decimals read and written as the module sets them
    run(*pg, "begin korax.set_nls_parameters; end;");
    run(*embedded, "begin korax.set_nls_parameters; end;");
    const char *nls = "select to_char(to_date('15/06/2026', 'DD/MM/YYYY')) || ' ' || 2.5 || ' ' || to_number('1,25') * 2"
                      " from dual";
    EXPECT_EQ(texts(run(*pg, nls)), texts(run(*embedded, nls)));
    EXPECT_EQ(texts(run(*pg, nls)), (std::vector<std::string>{"'15/06/2026 2,5 2,5' | "}));
}

// NLS_SORT: BINARY at login, WEST_EUROPEAN after set_nls_parameters, as the session sets it
// with set_nls_sort; a sort neither server knows is ORA-12705 and changes nothing.
TEST_F(PgRoutinesTest, theSessionsNlsSortOrdersTextAsOnTheEmbeddedServer)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    const char *sorted = "select x from (select 'FILÉ' x from dual union all select 'FÍGADO' from dual"
                         " union all select 'FRANGO' from dual) order by x";
    const std::vector<std::string> binary{"'FILÉ' | ", "'FRANGO' | ", "'FÍGADO' | "};
    const std::vector<std::string> plant{"'FÍGADO' | ", "'FILÉ' | ", "'FRANGO' | "};
    for (Session *s : {embedded.get(), pg.get()}) {
        EXPECT_EQ(texts(run(*s, sorted)), binary);
        run(*s, "begin korax.set_nls_parameters; end;");
        EXPECT_EQ(texts(run(*s, sorted)), plant);
        EXPECT_EQ(failureOf([&] { run(*s, "begin korax.set_nls_sort('XWEST_EUROPEAN_X'); end;"); }),
                  "ORA-12705: Cannot access NLS data files or invalid environment specified");
        EXPECT_EQ(texts(run(*s, sorted)), plant);
        run(*s, "begin korax.set_nls_sort('binary'); end;");
        EXPECT_EQ(texts(run(*s, sorted)), binary);
        run(*s, "begin korax.set_nls_sort(:s); end;", {{"s", Value::text("WEST_EUROPEAN")}});
        EXPECT_EQ(texts(run(*s, sorted)), plant);
    }
}

// A failed posting: the same error, the finding kept past the failed statement, written by
// grava_inconsistencia into the connection's own table, once, and cleared by zera_inconsistencia.
TEST_F(PgRoutinesTest, aFailedPostingIsRecordedInItsOwnSessionAsOnTheEmbeddedServer)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    auto other = loginPgUser();
    run(*embedded, "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(3); END;");
    run(*pg, "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(3); END;");
    const std::string embeddedError = failureOf([&] {
        run(*embedded, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_documento("
                       "null, 4711, 'NF-e Saída', '000123', 'Conta contábil não cadastrada'); end;");
    });
    EXPECT_EQ(failureOf([&] {
                  run(*pg, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_documento("
                           "null, 4711, 'NF-e Saída', '000123', 'Conta contábil não cadastrada'); end;");
              }),
              embeddedError);
    EXPECT_EQ(embeddedError.rfind("ORA-20100: CTB_ONLINE", 0), 0u) << embeddedError;

    const char *list = "select codigo_empresa, trunc(data) = trunc(sysdate), chave, especie, documento,"
                       " descricao_erro from korax_fis.inconsistencia_contabilizacao order by 1";
    EXPECT_TRUE(run(*pg, list).empty());
    run(*embedded, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    run(*pg, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    const auto want = texts(run(*embedded, list));
    ASSERT_EQ(want.size(), 1u);
    auto got = texts(run(*pg, list));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "3 | 1 | 4711 | 'NF-e Saída' | '000123' | 'Conta contábil não cadastrada' | ");
    // recording again adds nothing; the other connection sees none of it
    run(*pg, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(run(*pg, list).size(), 1u);
    EXPECT_TRUE(run(*other, "select * from korax_fis.inconsistencia_contabilizacao").empty());

    // every pending document at once: the same findings in the same order as embedded
    run(*pg, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
    EXPECT_TRUE(run(*pg, list).empty());
    run(*embedded, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
    const std::string embeddedBatch = failureOf(
        [&] { run(*embedded, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.contabiliza_pendentes; END;"); });
    EXPECT_EQ(failureOf([&] { run(*pg, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.contabiliza_pendentes; END;"); }),
              embeddedBatch);
    run(*embedded, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    run(*pg, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    const char *batch = "select codigo_empresa, data, chave, especie, documento, descricao_erro"
                        " from korax_fis.inconsistencia_contabilizacao";
    const auto wantBatch = texts(run(*embedded, batch));
    EXPECT_EQ(wantBatch.size(), 30u);
    EXPECT_EQ(texts(run(*pg, batch)), wantBatch);
}

// A finding longer than its column: neither server records it, the error names the column and
// both lengths (counted in characters), and the finding that fitted beside it is not written
// either.
TEST_F(PgRoutinesTest, aFindingLongerThanItsColumnIsRefusedWholeOnBothServers)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    const std::string especie(61, 'E');
    const std::string description(4001, 'd');
    const struct
    {
        std::string especie, documento, descricao, error;
    } cases[] = {
        {especie, "1", "x",
         "ORA-12899: value too large for column \"KORAX_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\".\"ESPECIE\""
         " (actual: 61, maximum: 60)"},
        {"NF-e", std::string(59, 'n') + "çã", "x",
         "ORA-12899: value too large for column \"KORAX_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\".\"DOCUMENTO\""
         " (actual: 61, maximum: 60)"},
        {"NF-e", "1", description,
         "ORA-12899: value too large for column"
         " \"KORAX_FIS\".\"INCONSISTENCIA_CONTABILIZACAO\".\"DESCRICAO_ERRO\" (actual: 4001, maximum: 4000)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        for (Session *s : {embedded.get(), pg.get()}) {
            run(*s, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
            // a first finding that fits, then the one that does not: neither is written
            EXPECT_EQ(failureOf([&] {
                          run(*s, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_documento(1, 1, 'NF-e',"
                                  " '7', 'ok'); end;");
                      }).rfind("ORA-20100: CTB_ONLINE", 0),
                      0u);
            EXPECT_EQ(failureOf([&] {
                          run(*s, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_documento(1, 2, :e, :d, :x);"
                                  " end;",
                              {{"e", Value::text(c.especie)}, {"d", Value::text(c.documento)},
                               {"x", Value::text(c.descricao)}});
                      }).rfind("ORA-20100: CTB_ONLINE", 0),
                      0u);
            EXPECT_EQ(failureOf([&] { run(*s, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"); }),
                      c.error);
            EXPECT_TRUE(run(*s, "select * from korax_fis.inconsistencia_contabilizacao").empty());
        }
    }
}

} // namespace
} // namespace korax::server::test
