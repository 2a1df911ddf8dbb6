// ROWNUM in the WHERE of an UPDATE or DELETE numbers the rows the statement meets, as a
// query's WHERE numbers the rows it produces: the statement changes the first n rows that
// meet its other conditions, which ones undefined without an order (Oracle's SQL reference,
// "ROWNUM Pseudocolumn": ROWNUM < 10 limits the rows; a condition testing for ROWNUM values
// greater than a positive integer is always false, so such a statement changes no row).
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

using RownumDml = OnBothBackends;

// The four products every case starts from, in this order.
const std::vector<std::string> kProducts = {
    "insert into korax_ven.produto values (1, 30, 'C')", "insert into korax_ven.produto values (2, 10, 'A')",
    "insert into korax_ven.produto values (3, 20, 'B')", "insert into korax_ven.produto values (4, 40, 'A')"};

// What is left, the same whichever rows a limited statement took: the descriptions and how
// many products have each.
const char *kLeft = "select descricao, count(*) from korax_ven.produto group by descricao order by 1";

struct Case
{
    const char *sql;
    long long changed;  // the rows the statement reports changed
    const char *left;   // kLeft afterwards; nullptr where that depends on which rows were taken
    int products;       // how many are left
};

} // namespace

TEST_P(RownumDml, ChangesTheFirstRowsThatMeetTheOtherConditions)
{
    const Case cases[] = {
        {"delete from korax_ven.produto where rownum = 1", 1, nullptr, 3},
        {"delete from korax_ven.produto where rownum <= 2", 2, nullptr, 2},
        {"delete from korax_ven.produto where rownum < 3.5", 3, nullptr, 1},
        {"delete from korax_ven.produto where rownum < 1", 0, "A,2;B,1;C,1", 4},
        {"delete from korax_ven.produto where rownum <= 0", 0, "A,2;B,1;C,1", 4},
        {"delete from korax_ven.produto where 2 >= rownum", 2, nullptr, 2},
        {"delete from korax_ven.produto where rownum <= :n", 2, nullptr, 2},
        // greater than a positive integer: always false
        {"delete from korax_ven.produto where rownum > 1", 0, "A,2;B,1;C,1", 4},
        {"delete from korax_ven.produto where rownum >= 2", 0, "A,2;B,1;C,1", 4},
        {"delete from korax_ven.produto where rownum = 2", 0, "A,2;B,1;C,1", 4},
        {"delete from korax_ven.produto where rownum = 1.5", 0, "A,2;B,1;C,1", 4},
        {"delete from korax_ven.produto where rownum > 0", 4, "", 0},
        {"delete from korax_ven.produto where rownum >= 1", 4, "", 0},
        // only rows meeting the other conditions, however many ROWNUM would allow
        {"delete from korax_ven.produto where descricao = 'A' and rownum <= 3", 2, "B,1;C,1", 2},
        {"delete from korax_ven.produto where rownum = 1 and descricao = 'B'", 1, "A,2;C,1", 3},
        {"update korax_ven.produto set descricao = 'Z' where descricao = 'A' and rownum <= 3", 2, "B,1;C,1;Z,2", 4},
        {"update korax_ven.produto set descricao = 'Z' where descricao = 'A' and rownum = 1", 1, "A,1;B,1;C,1;Z,1", 4},
        {"update korax_ven.produto p set p.descricao = 'Z' where p.descricao <> 'A' and rownum < 2", 1,
         nullptr, 4},
        {"update korax_ven.produto set descricao = 'Z' where rownum <= 2 and descricao = 'A' and codigo_produto > 15",
         1, "A,1;B,1;C,1;Z,1", 4},
        // the set to number is empty
        {"delete from korax_ven.produto where descricao = 'X' and rownum = 1", 0, "A,2;B,1;C,1", 4},
        {"update korax_ven.produto set descricao = 'Z' where descricao = 'X' and rownum <= 2", 0, "A,2;B,1;C,1", 4},
        // a subquery of the statement reads the statement's row
        {"delete from korax_ven.produto p where rownum <= 1 and exists (select 1 from korax_ven.produto q "
         "where q.descricao = p.descricao and q.sequencial_produto <> p.sequencial_produto)",
         1, "A,1;B,1;C,1", 3},
        // ROWNUM of a subquery numbers the subquery's own rows
        {"delete from korax_ven.produto where descricao = 'A' and (select count(*) from korax_ven.produto where "
         "rownum <= 2) = 2",
         2, "B,1;C,1", 2},
        {"update korax_ven.produto set descricao = (select descricao from korax_ven.produto where codigo_produto = 20 "
         "and rownum = 1) where codigo_produto = 40",
         1, "A,1;B,2;C,1", 4},
        {"update korax_ven.produto set descricao = 'Z' where rownum = 1 and codigo_produto in (select codigo_produto "
         "from korax_ven.produto where descricao = 'A' and rownum <= 5)",
         1, "A,1;B,1;C,1;Z,1", 4},
    };
    for (const Case &c : cases) {
        b().run({"delete from korax_ven.produto"});
        b().run(kProducts);
        EXPECT_EQ(rowsTextOf(b(), c.sql, {{"n", "2.5"}}), "") << c.sql;
        EXPECT_EQ(b().rowsChanged(), c.changed) << c.sql;
        EXPECT_EQ(rowsTextOf(b(), "select count(*) from korax_ven.produto"), std::to_string(c.products)) << c.sql;
        if (c.left) {
            EXPECT_EQ(rowsTextOf(b(), kLeft), c.left) << c.sql;
        }
    }
}

TEST_P(RownumDml, LimitsTheRowsOfThePlantTablesAndOfABlock)
{
    // An empty table: nothing to number, nothing changed.
    EXPECT_EQ(rowsTextOf(b(), "delete from korax_pcp.inventario_contagem where rownum = 1"), "");
    EXPECT_EQ(b().rowsChanged(), 0);
    b().run({"insert into korax_pcp.inventario_contagem values (1, 10, 'A')",
             "insert into korax_pcp.inventario_contagem values (1, 11, 'A')",
             "insert into korax_pcp.inventario_contagem values (2, 12, 'M')",
             "insert into korax_pcp.inventario (id_inventario, situacao) values (1, 0)",
             "insert into korax_pcp.inventario (id_inventario, situacao) values (2, 0)",
             "insert into korax_pcp.inventario (id_inventario, situacao) values (3, 0)"});
    EXPECT_EQ(rowsTextOf(b(), "delete from korax_pcp.inventario_contagem where rownum = 1"), "");
    EXPECT_EQ(b().rowsChanged(), 1);
    EXPECT_EQ(rowsTextOf(b(), "select count(*) from korax_pcp.inventario_contagem"), "2");
    EXPECT_EQ(rowsTextOf(b(), "update korax_pcp.inventario set situacao = 1 where rownum <= 2"), "");
    EXPECT_EQ(b().rowsChanged(), 2);
    EXPECT_EQ(rowsTextOf(b(), "select situacao, count(*) from korax_pcp.inventario group by situacao order by 1"),
              "0,1;1,2");
    // CHAR(1) read blank-padded inside the numbered select as in any WHERE
    EXPECT_EQ(rowsTextOf(b(), "update korax_pcp.inventario_contagem c set c.leitura = 'X' "
                              "where c.leitura = 'M ' and rownum <= 3"),
              "");
    EXPECT_EQ(b().rowsChanged(), 1);
    // In an anonymous block, each statement numbers its own rows.
    b().run({"begin update korax_pcp.inventario set situacao = 2 where situacao = 0 and rownum = 1; "
             "delete from korax_pcp.inventario where situacao = 1 and rownum < 2; end;"});
    EXPECT_EQ(rowsTextOf(b(), "select situacao, count(*) from korax_pcp.inventario group by situacao order by 1"),
              "1,1;2,1");
}

// ROWNUM in SET numbers the rows the UPDATE changes, 1, 2, 3 ... in the order it meets them
// (Oracle's SQL reference, "ROWNUM Pseudocolumn": "UPDATE my_table SET column1 = ROWNUM"
// assigns unique values to each row). Which row gets which number is undefined without an
// order, so each case reads back only the numbers given, sorted.
TEST_P(RownumDml, NumbersTheRowsAnUpdateChanges)
{
    struct Numbered
    {
        const char *sql;
        long long changed;
        const char *check;     // read afterwards
        const char *expected;  // its rows
    };
    const char *numbers = "select descricao from korax_ven.produto where descricao not in ('A', 'B', 'C') order by 1";
    const Numbered cases[] = {
        {"update korax_ven.produto set descricao = rownum", 4, numbers, "1;2;3;4"},
        {"update korax_ven.produto set descricao = rownum where descricao = 'A'", 2, numbers, "1;2"},
        {"update korax_ven.produto set descricao = rownum where rownum <= 3", 3, numbers, "1;2;3"},
        {"update korax_ven.produto set descricao = rownum where descricao <> 'C' and rownum < 3", 2, numbers, "1;2"},
        // greater than a positive integer: always false, no row numbered
        {"update korax_ven.produto set descricao = rownum where rownum > 1", 0, numbers, ""},
        {"update korax_ven.produto set descricao = rownum where descricao = 'X'", 0, numbers, ""},
        // in an expression, with an alias, beside other columns
        {"update korax_ven.produto p set p.descricao = 'L' || rownum, p.codigo_produto = rownum * 10 "
         "where p.descricao = 'A' or p.descricao = 'B'",
         3, "select descricao, codigo_produto from korax_ven.produto where descricao like 'L%' order by 2",
         "L1,10;L2,20;L3,30"},
        // each row's number goes with that row: the text and the number agree
        {"update korax_ven.produto set codigo_produto = rownum, descricao = to_char(rownum + 100)", 4,
         "select count(*) from korax_ven.produto where to_number(descricao) = codigo_produto + 100", "4"},
        // each row's own value plus its number: 10 + 40 + 1 + 2 whichever row came first
        {"update korax_ven.produto set codigo_produto = codigo_produto + rownum where descricao = 'A'", 2,
         "select sum(codigo_produto), count(distinct codigo_produto) from korax_ven.produto where descricao = 'A'",
         "53,2"},
        // ROWNUM of a subquery of SET numbers the subquery's rows: one row, number 1
        {"update korax_ven.produto set codigo_produto = rownum + (select rownum from korax_ven.produto q "
         "where q.codigo_produto = 40) * 100 where descricao = 'A'",
         2, "select codigo_produto from korax_ven.produto where descricao = 'A' order by 1", "101;102"},
    };
    for (const Numbered &c : cases) {
        b().run({"delete from korax_ven.produto"});
        b().run(kProducts);
        EXPECT_EQ(rowsTextOf(b(), c.sql), "") << c.sql;
        EXPECT_EQ(b().rowsChanged(), c.changed) << c.sql;
        EXPECT_EQ(rowsTextOf(b(), "select count(*) from korax_ven.produto"), "4") << c.sql;
        EXPECT_EQ(rowsTextOf(b(), c.check), c.expected) << c.sql;
    }
}

TEST_P(RownumDml, InsertsTheRowsOfAQueryNumbered)
{
    // ROWNUM of the query numbers the rows it gives the INSERT.
    b().run(kProducts);
    EXPECT_EQ(rowsTextOf(b(), "insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao) "
                              "select rownum + 10, codigo_produto, descricao from korax_ven.produto "
                              "where descricao = 'A'"),
              "");
    EXPECT_EQ(b().rowsChanged(), 2);
    EXPECT_EQ(rowsTextOf(b(), "select sequencial_produto from korax_ven.produto where sequencial_produto > 10 "
                              "order by 1"),
              "11;12");
    EXPECT_EQ(rowsTextOf(b(), "insert into korax_ven.produto (sequencial_produto, descricao) "
                              "select rownum + 20, 'N' from korax_ven.produto where rownum <= 3"),
              "");
    EXPECT_EQ(b().rowsChanged(), 3);
    EXPECT_EQ(rowsTextOf(b(), "select sequencial_produto from korax_ven.produto where descricao = 'N' order by 1"),
              "21;22;23");
}

TEST_P(RownumDml, RefusesRownumOutsideALimitAsQueriesDo)
{
    // Oracle runs these; this server refuses them, as in a query, rather than read them another way.
    const char *refused = "ORA-03001: unimplemented feature: ROWNUM in WHERE other than compared once with a "
                          "number or bind, joined to the other conditions by AND";
    b().run(kProducts);
    for (const char *sql : {"delete from korax_ven.produto where rownum <= 1 or descricao = 'A'",
                            "update korax_ven.produto set descricao = 'Z' where rownum <= 1 and rownum <= 2"}) {
        EXPECT_EQ(rowsTextOf(b(), sql), refused) << sql;
        EXPECT_EQ(rowsTextOf(b(), kLeft), "A,2;B,1;C,1") << sql;
    }
}

KORAX_ON_BOTH_BACKENDS(RownumDml);
