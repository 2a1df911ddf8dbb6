// What translated statements give when run: rows, column names, binds and errors, never
// the SQLite text itself, so a translation that keeps behaviour keeps these green.
#include "fixture.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

using Binds = std::vector<std::pair<std::string, std::string>>;

void addProducts(Fixture &f)
{
    f.exec("INSERT INTO korax_ven.produto VALUES (1, 100, 'ALCATRA'), (2, 200, NULL), (3, 300, 'PICANHA')");
}

} // namespace

TEST(Translator, OracleConstructsGiveOracleResults)
{
    Fixture f;
    addProducts(f);
    struct Case
    {
        const char *oracle;
        Binds binds;
        Rows rows;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select 1 from dual", {}, {{"1"}}, {"1"}},
        {"select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual", {}, {{"1"}}, {"EMPRESA"}},
        {"select korax.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", "ORA-1"}}, {{"Mensagem: ORA-1"}},
         {"MENSAGEM"}},
        {"SELECT SYSDATE \"Data\" FROM DUAL", {}, {{"2026-12-15 12:00:00"}}, {"Data"}},
        // NULL sorts last going up and first going down, as on Oracle.
        {"select descricao from korax_ven.produto order by descricao", {}, {{"ALCATRA"}, {"PICANHA"}, {"<null>"}},
         {"DESCRICAO"}},
        {"select descricao d from korax_ven.produto order by d desc", {}, {{"<null>"}, {"PICANHA"}, {"ALCATRA"}},
         {"D"}},
        // '' is NULL; || reads NULL as empty.
        {"select nvl(descricao, '') v from korax_ven.produto where codigo_produto = 200", {}, {{"<null>"}}, {"V"}},
        {"select 'a' || descricao || 'b' x from korax_ven.produto where codigo_produto = 200", {}, {{"ab"}}, {"X"}},
        {"select 'a:b' || :b c from dual -- :c\n", {{"b", "z"}}, {{"a:bz"}}, {"C"}},
        // LIKE is case-sensitive.
        {"select codigo_produto from korax_ven.produto where descricao like 'pic%'", {}, {}, {"CODIGO_PRODUTO"}},
        {"select * from table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(:id, 0)) ppl where ppl.codigo_produto = 100",
         {{"id", "1"}},
         {{"1", "11", "100", "ALCATRA", "50.5", "2"}},
         {"ID_INVENTARIO", "ID_INVENTARIO_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "PESO_ESTOQUE",
          "QUANTIDADE_ESTOQUE"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(f.query(c.oracle, c.binds, &names), c.rows) << c.oracle;
        EXPECT_EQ(names, c.names) << c.oracle;
    }
}

TEST(Translator, DeleteWithoutFromReachesTheSessionTable)
{
    Fixture f;
    f.exec("INSERT INTO temp.korax_session VALUES ('*BDE*USER NAME', 'plant', 1), ('OTHER', 'x', 2)");
    f.query("delete korax.korax_session where name like '*BDE*%'");
    EXPECT_EQ(f.query("select name from korax.korax_session"), (Rows{{"OTHER"}}));
}

TEST(Translator, SharesBindsByNameCaseInsensitively)
{
    Fixture f;
    const char *sql = "select :ID a, :id b, :Other c, :1 d, :id e from dual";
    EXPECT_EQ(f.translate(sql).paramNames, (std::vector<std::string>{"ID", "Other", "1"}));
    EXPECT_EQ(f.query(sql, {{"id", "x"}, {"OTHER", "y"}, {"1", "z"}}), (Rows{{"x", "x", "y", "z", "x"}}));
}

TEST(Translator, LeavesBindsInsideLiteralsAndCommentsAlone)
{
    Fixture f;
    const char *sql = "select ':x' a, 'it''s' b /* :y */ from dual -- :z";
    EXPECT_TRUE(f.translate(sql).paramNames.empty());
    std::vector<std::string> names;
    EXPECT_EQ(f.query(sql, {}, &names), (Rows{{":x", "it's"}}));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST(Translator, ReadsBlocksOfCallsAndDml)
{
    Fixture f;
    const Translation a = f.translate("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;");
    ASSERT_EQ(a.kind, Translation::Kind::Block);
    ASSERT_EQ(a.block.size(), 1u);
    EXPECT_TRUE(a.block[0].isCall);
    EXPECT_EQ(a.block[0].routine, "korax.pkg_korax.set_empresa");
    EXPECT_EQ(a.block[0].argumentSql.size(), 1u);
    EXPECT_EQ(a.paramNames, std::vector<std::string>{"empresa"});

    const Translation b = f.translate("BEGIN  KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                      "  DELETE KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    ASSERT_EQ(b.block.size(), 2u);
    EXPECT_TRUE(b.block[0].isCall);
    EXPECT_EQ(b.block[0].routine, "korax_fis.pkg_inconsistencia_contabil.zera_inconsistencia");
    EXPECT_TRUE(b.block[0].argumentSql.empty());
    EXPECT_FALSE(b.block[1].isCall);
    // The block's DELETE, run, empties the table.
    f.exec("INSERT INTO korax_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 7)");
    f.exec(b.block[1].sql);
    EXPECT_TRUE(f.query("select chave from korax_fis.inconsistencia_contabilizacao").empty());

    const Translation c = f.translate("BEGIN KORAX.SET_NLS_PARAMETERS; END;");
    ASSERT_EQ(c.block.size(), 1u);
    EXPECT_EQ(c.block[0].routine, "korax.set_nls_parameters");
}

TEST(Translator, ReadsSetRole)
{
    Fixture f;
    const Translation t = f.translate("SET ROLE korax_user IDENTIFIED BY Segredo1");
    EXPECT_EQ(t.kind, Translation::Kind::SetRole);
    EXPECT_EQ(t.role, "KORAX_USER");
    EXPECT_EQ(t.rolePassword, "Segredo1");
    EXPECT_EQ(f.translate("set role \"Mixed\" identified by \"p w\"").rolePassword, "p w");
}

TEST(Translator, ReportsResultColumnsAndWhichAreDates)
{
    Fixture f;
    const Translation t = f.translate("select i.*, i.data + 1 amanha, 'x' \"Quoted Name\" from korax_pcp.inventario i");
    ASSERT_EQ(t.columnNames.size(), 9u);
    EXPECT_EQ(t.columnNames[0], "ID_INVENTARIO");
    EXPECT_EQ(t.columnNames[1], "DATA");
    EXPECT_TRUE(t.columnIsDate[1]);
    EXPECT_FALSE(t.columnIsDate[0]);
    EXPECT_EQ(t.columnNames[7], "AMANHA");
    EXPECT_TRUE(t.columnIsDate[7]);
    EXPECT_EQ(t.columnNames[8], "Quoted Name");
}

TEST(Translator, MangledRoutineNameJoinsPartsWithDoubleUnderscore)
{
    EXPECT_EQ(mangledRoutineName("korax.pkg_korax.get_empresa"), "korax__pkg_korax__get_empresa");
}
