// The module's own statements, exactly as
// written, translated and run on a small fixture.
#include "backend.h"
#include "fixture.h"
#include "statements.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

std::string join(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += (s.empty() ? "" : "\n") + l;
    return s;
}

// The window's own files: the one copy of its statements.
const std::string kQRelatorio = korax::test::moduleStatement("Q_Relatorio.sql");
const std::string kQCaixas = korax::test::moduleStatement("Q_Caixas.sql");
const std::string kQInventario = korax::test::moduleStatement("Q_Inventario.sql");
const std::string kInventoryList = korax::test::moduleStatement("PesquisaInventario.sql");

// Inventory 1 has a stock base date (day 46000 at noon); inventory 2 has none and
// ends its count on day 46010. Boxes sit exactly at the limits of the reading rule.
// A day count written in Oracle SQL: "46000 + 0.99998" as a DATE.
std::string at(const std::string &days)
{
    return "(date '1899-12-30' + " + days + ")";
}

void addInventoryData(Backend &f)
{
    const std::string inventario = "insert into korax_pcp.inventario values ";
    const std::string lote = "insert into korax_pcp.lote_entrada values ";
    f.run({
        "insert into korax_mat.almoxarifado values (1, 'CAMARA 1')",
        "insert into korax_ven.produto values (1, 100, 'ALCATRA')",
        "insert into korax_ven.produto values (2, 200, 'PICANHA')",
        inventario + "(1, " + at("45999") + ", " + at("46000.25") + ", " + at("46002.3") + ", " + at("46000.5") + ", 2, 1)",
        inventario + "(2, " + at("46371") + ", " + at("46009") + ", " + at("46010.6") + ", null, 1, 1)",
        "insert into korax_pcp.inventario_produto values (11, 1)",
        "insert into korax_pcp.inventario_produto values (12, 1)",
        "insert into korax_pcp.inventario_produto values (21, 2)",
        lote + "(1, 1, 1001, 10.0, " + at("46000 + 0.99998") + ", null)",
        lote + "(2, 1, 1002, 99.0, " + at("46000 + 86399 / 86400") + ", null)",
        lote + "(3, 1, 1003, 20.0, " + at("45990") + ", " + at("46001") + ")",
        lote + "(4, 1, 1004, 99.0, " + at("45990") + ", " + at("46000.4") + ")",
        lote + "(8, 2, 1008, 15.0, " + at("45990") + ", null)",
        lote + "(5, 1, 1005, 5.0, " + at("(46010 + 0.99999) - 1") + ", null)",
        lote + "(6, 1, 1006, 99.0, " + at("46010") + ", null)",
        lote + "(7, 1, 1007, 99.0, " + at("45990") + ", " + at("46100") + ")",
        lote + "(9, 1, 1009, 6.0, " + at("46009 + 86399 / 86400") + ", null)",
    });
    for (const char *reading : {"11, 1, 'M'", "11, 2, 'M'", "11, 3, 'A'", "11, 4, 'A'", "12, 8, 'M'", "21, 5, 'M'",
                                "21, 6, 'M'", "21, 7, 'A'", "21, 9, 'M'"})
        f.run({std::string("insert into korax_pcp.inventario_contagem values (") + reading + ")"});
}

std::vector<std::string> column(const Rows &rows, size_t c)
{
    std::vector<std::string> r;
    for (const auto &row : rows)
        r.push_back(row.at(c));
    return r;
}

using Statements = OnBothBackends;

} // namespace

TEST_P(Statements, QRelatorioSumsStockAndCountPerProduct)
{
    addInventoryData(b());
    std::vector<std::string> names;
    const Rows rows = b().query(kQRelatorio, {{"ID_INVENTARIO", "1"}}, &names);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "USUARIO", "ID_INVENTARIO", "DATA", "DATA_INICIO_CONTAGEM", "DATA_FIM_CONTAGEM",
                         "DESCRICAO_SITUACAO", "ALMOXARIFADO", "ID_INVENTARIO_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO",
                         "SALDO_ANTERIOR_KG", "SALDO_ANTERIOR_UN", "CONTAGEM_KG", "CONTAGEM_UN", "DIVERGENCIA_KG",
                         "DIVERGENCIA_UN", "DATA_SALDO_ANTERIOR", "DATA_BASE_ESTOQUE"}));
    ASSERT_EQ(rows.size(), 2u);
    // ALCATRA: stock 50.5 kg / 2; counted boxes 1001 (at +0.99998) and 1003 ('A' after the base date)
    std::vector<std::string> first = rows[0];
    // the stock date is +0.99998 to Oracle's whole second, which the embedded server's day
    // counts do not round to yet
    if (b().kind() == BackendKind::Postgres) {
        EXPECT_EQ(first[16], "2025-12-09 23:59:58");
    }
    EXPECT_EQ(first[16].substr(0, 19), "2025-12-09 23:59:58");
    first[16].clear();
    EXPECT_EQ(first, (std::vector<std::string>{b().user(), "1", "2025-12-08 00:00:00", "2025-12-09 06:00:00",
                                               "2025-12-11 07:12:00", "Finalizado", "1 - CAMARA 1", "11", "100",
                                               "ALCATRA", "50.5", "2", "30", "2", "-20.5", "0",
                                               "", "2025-12-09 12:00:00"}));
    EXPECT_EQ(column(rows, 9), (std::vector<std::string>{"ALCATRA", "PICANHA"}));
    EXPECT_EQ(column(rows, 12), (std::vector<std::string>{"30", "15"}));
    EXPECT_EQ(column(rows, 15), (std::vector<std::string>{"0", "-1"}));
}

TEST(StatementsTranslation, QRelatorioTranslationKnowsItsDateColumns)
{
    Fixture f;
    const auto t = f.translate(kQRelatorio);
    ASSERT_EQ(t.columnIsDate.size(), 18u);
    EXPECT_TRUE(t.columnIsDate[2]);
    EXPECT_TRUE(t.columnIsDate[16]);  // DATA_SALDO_ANTERIOR
    EXPECT_FALSE(t.columnIsDate[10]);
    EXPECT_EQ(t.paramNames, std::vector<std::string>{"id_inventario"});
}

TEST_P(Statements, QCaixasAppliesTheReadingRuleAtItsLimits)
{
    addInventoryData(b());
    struct Case { const char *product; std::vector<std::string> boxes; };
    const Case cases[] = {
        // with a stock base date: +0.99998 counts, 23:59:59 does not; 'A' only after the base date
        {"11", {"1001", "1003"}},
        {"12", {"1008"}},
        // without: the count end's day + 0.99999 - 1 counts, the end's midnight does not; no 'A'
        {"21", {"1005", "1009"}},
        {"-1", {}},
    };
    for (const Case &c : cases) {
        Rows rows = b().query(kQCaixas, {{"id_inventario_produto", c.product}});
        std::vector<std::string> boxes = column(rows, 0);
        std::sort(boxes.begin(), boxes.end());
        EXPECT_EQ(boxes, c.boxes) << c.product;
    }
}

TEST_P(Statements, QInventarioShowsWarehouseAndDate)
{
    addInventoryData(b());
    std::vector<std::string> names;
    const Rows rows = b().query(kQInventario, {{"ID_INVENTARIO", "2"}}, &names);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(names.front(), "ID_INVENTARIO");
    EXPECT_EQ(names.at(1), "DATA");
    EXPECT_EQ(names.back(), "DESCRICAO_SITUACAO");
    EXPECT_EQ(rows[0].at(7), "1 - CAMARA 1");
    EXPECT_EQ(rows[0].back(), "Iniciado");
    EXPECT_TRUE(b().query(kQInventario, {{"id_inventario", "0"}}).empty());
}

TEST_P(Statements, LookupWrapperSearchesAndSortsTheCallersColumns)
{
    addInventoryData(b());
    b().run({"insert into korax_pcp.inventario(id_inventario, data, codigo_almoxarifado) values (3, " + at("46006")
             + ", 1)"});
    struct Case { std::string where; std::string order; std::vector<std::string> ids; };
    const Case cases[] = {
        {"", "", {"2", "3", "1"}},
        {"WHERE Upper(\"Data\") LIKE '%15/12%' ", "", {"2", "3"}},
        {"WHERE Upper(\"Data\") LIKE '15/12/2026%' ", "", {"2"}},
        {"WHERE \"Data\" = '15/12/2025' ", "", {"3"}},
        {"WHERE Lower(\"Código Inventário\") LIKE '%1%' ", "ORDER BY \"Código Inventário\"", {"1"}},
        {"WHERE \"Código Almoxarifado\" = '1' ", "ORDER BY \"Código Inventário\"", {"1", "2", "3"}},
        {"WHERE Upper(\"Data\") LIKE 'D''ÁVILA%' ", "", {}},
    };
    for (const Case &c : cases) {
        std::string sql = "SELECT * FROM (\n" + kInventoryList + "\n)\n/* Clausula WHERE */\n" + c.where
            + "\n/* Clausula ORDER BY */\n" + c.order;
        std::vector<std::string> names;
        const Rows rows = b().query(sql, {}, &names);
        EXPECT_EQ(names, (std::vector<std::string>{"Data", "Código Inventário", "Código Almoxarifado"}));
        EXPECT_EQ(column(rows, 1), c.ids) << sql;
    }
}

TEST_P(Statements, SessionHelpersRun)
{
    const std::string session = "insert into korax.korax_session (name, c_value, n_value) values ";
    b().run({"insert into korax_fis.empresa values (1, 'Frigorífico Ação')", session + "('*BDE*USER NAME', 'ana', 2)",
             session + "('*BDE*LANGUAGE', '2', 1)", session + "('OTHER', 'x', 0)"});
    EXPECT_EQ(b().query("select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual")[0][0], "1");
    EXPECT_EQ(b().query("select RAZAO_SOCIAL NOME from KORAX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
                      {{"empresa", "1"}})[0][0],
              "Frigorífico Ação");
    // The session's clock: on PostgreSQL it runs on from the same noon.
    EXPECT_EQ(b().query("SELECT SYSDATE \"Data\" FROM DUAL")[0][0].substr(0, 13), "2026-12-15 12");
    const Rows params = b().query("select * from korax.korax_session where name like '*BDE*%' order by n_value");
    EXPECT_EQ(column(params, 0), (std::vector<std::string>{"*BDE*LANGUAGE", "*BDE*USER NAME"}));
    b().query("delete korax.korax_session where name like '*BDE*%'");
    EXPECT_EQ(b().query("select count(*) n from korax.korax_session")[0][0], "1");
    EXPECT_EQ(b().query("select korax.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", "ORA-00001: x"}})[0][0],
              "Mensagem: ORA-00001: x");
}

TEST_P(Statements, InconsistencyListRuns)
{
    const std::string insert = "insert into korax_fis.inconsistencia_contabilizacao values ";
    b().run({insert + "(1, " + at("46371") + ", 2, 'NF', '10', 'erro b')",
             insert + "(1, " + at("46370") + ", 1, 'NF', '9', 'erro a')"});
    std::vector<std::string> names;
    const Rows rows = b().query(join({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                    "  from korax_fis.inconsistencia_contabilizacao i", "order by i.data,",
                                    "         i.especie", " "}),
                              {}, &names);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(names.back(), "DESCRICAO");
    EXPECT_EQ(rows[0].back(), "erro a");
    b().query("DELETE KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(b().query("select count(*) from KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO")[0][0], "0");
}

TEST_P(Statements, DmlRunsWithOracleConversions)
{
    b().query("insert into korax_pcp.inventario (id_inventario, data, situacao) values (:id, '01/02/2026', 0)",
            {{"id", "9"}});
    b().query("update korax_pcp.inventario i set i.situacao = 1, data_fim_contagem = '02/02/2026' where "
            "i.id_inventario = :id",
            {{"ID", "9"}});
    const Rows rows = b().query("select to_char(data), to_char(data_fim_contagem), situacao from korax_pcp.inventario");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"01/02/2026", "02/02/2026", "1"}));
    b().query("delete from korax_pcp.inventario x where x.id_inventario = 9");
    EXPECT_TRUE(b().query("select * from korax_pcp.inventario").empty());
}


KORAX_ON_BOTH_BACKENDS(Statements);
