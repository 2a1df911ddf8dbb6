// Translation checks that pin the shape of the SQLite text.
#include "fixture.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

TEST(Translator, RewritesOracleConstructs)
{
    Fixture f;
    struct Case { const char *oracle; const char *sqlite; };
    const Case cases[] = {
        {"select 1 from dual", "SELECT 1 AS \"1\" FROM dual"},
        {"select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual",
         "SELECT korax__pkg_korax__get_empresa() AS \"EMPRESA\" FROM dual"},
        {"select korax.pkg_erro.mensagem_erro(:1) mensagem from dual",
         "SELECT korax__pkg_erro__mensagem_erro(?1) AS \"MENSAGEM\" FROM dual"},
        {"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT ora_sysdate() AS \"Data\" FROM DUAL"},
        {"delete korax.korax_session where name like '*BDE*%'",
         "DELETE FROM temp.korax_session WHERE (name LIKE '*BDE*%')"},
        {"select x from t order by x, y desc", "SELECT x AS \"X\" FROM t ORDER BY x NULLS LAST, y DESC NULLS FIRST"},
        {"select nvl(a, '') v from t", "SELECT coalesce(a, NULL) AS \"V\" FROM t"},
        {"select a || 'x' || b from t", "SELECT ora_concat(a, 'x', b) AS \"A||'x'||B\" FROM t"},
        {"select 'a:b' || :b c from t -- :c\n", "SELECT ora_concat('a:b', ?1) AS \"C\" FROM t"},
        {"select * from table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(:id, 0)) ppl",
         "SELECT ppl.\"ID_INVENTARIO\" AS \"ID_INVENTARIO\", ppl.\"ID_INVENTARIO_PRODUTO\" AS \"ID_INVENTARIO_PRODUTO\", "
         "ppl.\"CODIGO_PRODUTO\" AS \"CODIGO_PRODUTO\", ppl.\"DESCRICAO_PRODUTO\" AS \"DESCRICAO_PRODUTO\", "
         "ppl.\"PESO_ESTOQUE\" AS \"PESO_ESTOQUE\", ppl.\"QUANTIDADE_ESTOQUE\" AS \"QUANTIDADE_ESTOQUE\" "
         "FROM korax_pcp__pkg_inventario__ppl_saldo_anterior(?1, 0) AS ppl"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.translate(c.oracle).sql, c.sqlite) << c.oracle;
}

TEST(Translator, SharesBindsByNameCaseInsensitively)
{
    Fixture f;
    const Translation t = f.translate("select :ID, :id, :Other, :1, :id from dual");
    EXPECT_EQ(t.paramNames, (std::vector<std::string>{"ID", "Other", "1"}));
    EXPECT_EQ(t.sql, "SELECT ?1 AS \":ID\", ?1 AS \":ID\", ?2 AS \":OTHER\", ?3 AS \":1\", ?1 AS \":ID\" FROM dual");
}

TEST(Translator, LeavesBindsInsideLiteralsAndCommentsAlone)
{
    Fixture f;
    const Translation t = f.translate("select ':x' a, 'it''s' b /* :y */ from dual -- :z");
    EXPECT_TRUE(t.paramNames.empty());
    EXPECT_EQ(t.sql, "SELECT ':x' AS \"A\", 'it''s' AS \"B\" FROM dual");
}

TEST(Translator, ReadsBlocksOfCallsAndDml)
{
    Fixture f;
    const Translation a = f.translate("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;");
    ASSERT_EQ(a.kind, Translation::Kind::Block);
    ASSERT_EQ(a.block.size(), 1u);
    EXPECT_TRUE(a.block[0].isCall);
    EXPECT_EQ(a.block[0].routine, "korax.pkg_korax.set_empresa");
    EXPECT_EQ(a.block[0].argumentSql, std::vector<std::string>{"?1"});
    EXPECT_EQ(a.paramNames, std::vector<std::string>{"empresa"});

    const Translation b = f.translate("BEGIN  KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                      "  DELETE KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    ASSERT_EQ(b.block.size(), 2u);
    EXPECT_TRUE(b.block[0].isCall);
    EXPECT_EQ(b.block[0].routine, "korax_fis.pkg_inconsistencia_contabil.zera_inconsistencia");
    EXPECT_TRUE(b.block[0].argumentSql.empty());
    EXPECT_FALSE(b.block[1].isCall);
    EXPECT_EQ(b.block[1].sql, "DELETE FROM KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO");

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
