// Joins whose conditions are an OR of comparisons with one table's values, as the
// inventory summary's readings are kept: every statement gives Oracle's rows whether or
// not the values compared are NULL. Expected rows follow Oracle's three-valued logic (SQL
// Language Reference, "Nulls in Conditions" and the NOT / AND / OR truth tables): a
// comparison with NULL is UNKNOWN, a row is kept only where WHERE is TRUE, NOT UNKNOWN is
// UNKNOWN.
#include "backend.h"

#include "fixture.h"
#include "translator.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

using JoinConditionsWithOr = OnBothBackends;

// Inventory 1 has a stock date (10/01/2026), 2 none and no end of counting (counting),
// 3 only an end of counting (20/01/2026), 5 a stock date and no readings. Each of 1, 2 and
// 3 has the same four readings: box 101 hand-read ('M') labelled 05/01, 102 read at
// shipping ('A') shipped 15/01, 103 hand-read labelled 19/01, 104 of another reading.
void plant(Backend &b)
{
    b.run({
        "insert into korax_pcp.inventario (id_inventario, data_base_estoque, data_fim_contagem) "
        "values (1, date '2026-01-10', null)",
        "insert into korax_pcp.inventario (id_inventario, data_base_estoque, data_fim_contagem) "
        "values (2, null, null)",
        "insert into korax_pcp.inventario (id_inventario, data_base_estoque, data_fim_contagem) "
        "values (3, null, date '2026-01-20')",
        "insert into korax_pcp.inventario (id_inventario, data_base_estoque, data_fim_contagem) "
        "values (5, date '2026-01-10', null)",
        "insert into korax_pcp.inventario_produto values (11, 1)",
        "insert into korax_pcp.inventario_produto values (12, 2)",
        "insert into korax_pcp.inventario_produto values (13, 3)",
        "insert into korax_pcp.lote_entrada values (101, 1, 1, 1.5, date '2026-01-05', null)",
        "insert into korax_pcp.lote_entrada values (102, 1, 2, 2, date '2026-01-01', date '2026-01-15')",
        "insert into korax_pcp.lote_entrada values (103, 1, 3, 3, date '2026-01-19', null)",
        "insert into korax_pcp.lote_entrada values (104, 1, 4, 4, date '2026-01-01', null)",
    });
    for (const char *ip : {"11", "12", "13"})
        for (const auto &[box, reading] : {std::pair{"101", "M"}, {"102", "A"}, {"103", "M"}, {"104", "X"}})
            b.run({std::string("insert into korax_pcp.inventario_contagem values (") + ip + ", " + box + ", '" + reading
                   + "')"});
}

// The readings of each inventory joined, and the condition the summary keeps them by.
const char *kReadings = "from korax_pcp.lote_entrada l, korax_pcp.inventario_contagem ic, "
                        "korax_pcp.inventario_produto ip, korax_pcp.inventario i "
                        "where l.id_lote_entrada = ic.id_lote_entrada "
                        "and ic.id_inventario_produto = ip.id_inventario_produto "
                        "and i.id_inventario = ip.id_inventario ";
const char *kKept = "((ic.leitura = 'M' and l.data_etiqueta <= nvl(trunc(i.data_base_estoque) + 0.99998, "
                    "(trunc(i.data_fim_contagem) + 0.99999) - 1)) "
                    "or (ic.leitura = 'A' and l.data_movimentacao_saida > i.data_base_estoque))";

struct RowsCase
{
    std::string sql;
    const char *rows;
};

} // namespace

TEST_P(JoinConditionsWithOr, KeepOracleRowsWithNullBounds)
{
    plant(b());
    const std::string readings = kReadings;
    const std::string kept = kKept;
    const std::vector<RowsCase> cases = {
        // 1 keeps 101 (05/01 <= 10/01) and 102 (15/01 > 10/01); 2 compares only with NULL;
        // 3's bound is 19/01 23:59:59, 103 kept, 102's shipping compared with NULL
        {"select ip.id_inventario, count(*), sum(l.peso) " + readings + "and " + kept
             + " group by ip.id_inventario order by 1",
         "1,2,3.5;3,2,4.5"},
        // the same for one inventory at a time, as the summary binds it
        {"select count(*) " + readings + "and ip.id_inventario = 2 and " + kept, "0"},
        {"select count(*) " + readings + "and ip.id_inventario = 3 and " + kept, "2"},
        // NOT of the OR keeps what is FALSE, never what is UNKNOWN: box 104 everywhere, and
        // 103 of inventory 1
        {"select ip.id_inventario, count(*), sum(l.peso) " + readings + "and not " + kept
             + " group by ip.id_inventario order by 1",
         "1,2,7;2,1,4;3,1,4"},
        // the OR under CASE, in the select list: inventory 2 keeps its rows, counting none
        {"select ip.id_inventario, sum(case when " + kept + " then 1 else 0 end), count(*) " + readings
             + "group by ip.id_inventario order by 1",
         "1,2,4;2,0,4;3,2,4"},
        // the OR as a value of CASE in WHERE: UNKNOWN takes the ELSE
        {"select count(*) " + readings + "and case when " + kept + " then 0 else 1 end = 1", "8"},
        // the OR in HAVING, over groups: 2 and 3 have no stock date
        {"select ip.id_inventario, count(*) " + readings
             + "group by ip.id_inventario, i.data_base_estoque "
               "having (count(*) > 3 and i.data_base_estoque is null) "
               "or max(l.data_etiqueta) <= i.data_base_estoque order by 1",
         "2,4;3,4"},
        // one branch's value NULL, the other's not: inventory 3 keeps what its end of counting
        // bounds
        {"select ip.id_inventario, count(*) " + readings
             + "and (l.data_etiqueta <= i.data_base_estoque or l.data_etiqueta < i.data_fim_contagem - 1) "
               "group by ip.id_inventario order by 1",
         "1,3;3,3"},
        // an OR of a join comparison and a test for NULL implies nothing: every row of 1
        // and 2, which have no end of counting
        {"select ip.id_inventario, count(*) " + readings
             + "and (l.data_etiqueta <= i.data_base_estoque or i.data_fim_contagem is null) "
               "group by ip.id_inventario order by 1",
         "1,4;2,4"},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(rowsTextOf(b(), c.sql), c.rows) << c.sql;
}

// An outer-joined table's values compared through an OR: the inventory without a box
// (5) and the ones whose comparisons are UNKNOWN (2, 3) are dropped by WHERE alone.
TEST_P(JoinConditionsWithOr, KeepOracleRowsOfOuterJoins)
{
    plant(b());
    const std::vector<RowsCase> cases = {
        {"select i.id_inventario, l.id_lote_entrada from korax_pcp.inventario i, korax_pcp.lote_entrada l "
         "where l.id_lote_entrada(+) = i.id_inventario + 100 "
         "and (l.data_etiqueta <= i.data_base_estoque or i.data_fim_contagem < l.data_movimentacao_saida) "
         "order by 1",
         "1,101"},
        {"select i.id_inventario, l.id_lote_entrada from korax_pcp.inventario i "
         "left join korax_pcp.lote_entrada l on l.id_lote_entrada = i.id_inventario + 100 "
         "where (l.data_etiqueta <= i.data_base_estoque or i.data_fim_contagem < l.data_movimentacao_saida) "
         "order by 1",
         "1,101"},
        // what the outer join adds (a NULL box) passes an OR that tests for it
        {"select i.id_inventario, nvl(l.id_lote_entrada, 0) from korax_pcp.inventario i, korax_pcp.lote_entrada l "
         "where l.id_lote_entrada(+) = i.id_inventario + 100 "
         "and (l.data_etiqueta <= i.data_base_estoque or l.id_lote_entrada is null) "
         "order by 1",
         "1,101;5,0"},
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(rowsTextOf(b(), c.sql), c.rows) << c.sql;
}

KORAX_ON_BOTH_BACKENDS(JoinConditionsWithOr);

// On both engines the table every branch compares gets its own filter; nowhere else, and
// never from an outer-joined table, a subquery or a value of more than one table.
TEST(JoinConditionsWithOrTranslated, FilterTheTableEveryBranchCompares)
{
    Fixture f;
    const std::string readings = kReadings;
    const std::string kept = kKept;
    struct Case
    {
        std::string sql;
        int filters;  // values tested with IS NOT NULL beyond the statement's own tests
    };
    const std::vector<Case> cases = {
        // i's two bounds, and l's two dates
        {"select count(*) " + readings + "and " + kept, 4},
        {"select count(*) " + readings + "and not " + kept, 0},
        {"select sum(case when " + kept + " then 1 else 0 end) " + readings, 0},
        {"select count(*) " + readings + "group by i.id_inventario, i.data_base_estoque having "
             + "count(*) > 3 or max(l.data_etiqueta) <= i.data_base_estoque",
         0},
        // a comparison with a constant is the OR's own filter of that table
        {"select count(*) " + readings + "and (ic.leitura = 'M' or ic.leitura = 'A')", 0},
        {"select count(*) " + readings + "and (l.data_etiqueta <= i.data_base_estoque or i.data_fim_contagem is null)",
         0},
        {"select count(*) " + readings
             + "and (l.data_etiqueta <= (select max(data) from korax_pcp.inventario) "
               "or l.data_movimentacao_saida > (select min(data) from korax_pcp.inventario))",
         0},
        {"select count(*) " + readings
             + "and (l.data_etiqueta <= nvl(i.data_base_estoque, ip.id_inventario + date '2026-01-01') "
               "or ic.id_inventario_produto = ip.id_inventario)",
         0},
        {"select count(*) from korax_pcp.inventario i, korax_pcp.lote_entrada l "
         "where l.id_lote_entrada(+) = i.id_inventario + 100 "
         "and (l.data_etiqueta <= i.data_base_estoque or i.data_fim_contagem < l.data_movimentacao_saida)",
         2},
        {"select count(*) from korax_pcp.inventario i left join korax_pcp.lote_entrada l "
         "on l.id_lote_entrada = i.id_inventario + 100 "
         "where (l.data_etiqueta <= i.data_base_estoque or i.data_fim_contagem < l.data_movimentacao_saida)",
         2},
        {"select count(*) from korax_pcp.inventario i, korax_pcp.lote_entrada l "
         "where l.data_etiqueta <= sysdate - i.id_inventario or l.data_movimentacao_saida > sysdate + i.id_inventario",
         4},
        // a comparison with SYSDATE alone joins nothing
        {"select count(*) from korax_pcp.inventario i, korax_pcp.lote_entrada l "
         "where l.data_etiqueta <= sysdate - i.id_inventario or l.data_movimentacao_saida > sysdate",
         0},
    };
    auto count = [](const std::string &text) {
        int n = 0;
        for (size_t at = text.find("IS NOT NULL"); at != std::string::npos; at = text.find("IS NOT NULL", at + 1))
            ++n;
        return n;
    };
    for (const Engine engine : {Engine::Postgres, Engine::Sqlite}) {
        for (const Case &c : cases) {
            const std::string sql = translate(c.sql, f.catalogue, engine).sql;
            EXPECT_EQ(count(sql) - count(c.sql), c.filters) << c.sql << "\n" << sql;
        }
    }
}
