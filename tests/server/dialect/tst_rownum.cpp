// ROWNUM numbers the rows of its query block as they are produced: after WHERE, before
// GROUP BY, aggregation, DISTINCT and ORDER BY (Oracle's SQL reference, "ROWNUM Pseudocolumn":
// a condition for ROWNUM greater than a positive integer is always false).
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

using Rownum = OnBothBackends;

struct Case
{
    const char *sql;
    const char *rows;  // every value, rows joined by ";" and columns by ","; or the error
};

} // namespace

TEST_P(Rownum, CountsTheRowsAsTheyAreProducedBeforeGroupingAndSorting)
{
    // Inserted in this order; a full read gives them back so.
    b().run({"insert into korax_ven.produto values (1, 30, 'C')", "insert into korax_ven.produto values (2, 10, 'A')",
             "insert into korax_ven.produto values (3, 20, 'B')", "insert into korax_ven.produto values (4, 40, 'A')"});
    const Case cases[] = {
        {"select count(*) from korax_ven.produto where rownum <= 3", "3"},
        {"select count(*) from korax_ven.produto where descricao = 'A' and rownum = 1", "1"},
        {"select count(*) from korax_ven.produto where rownum = 2", "0"},
        {"select count(*) from korax_ven.produto where rownum <= 0", "0"},
        {"select count(*) from korax_ven.produto where rownum < 1", "0"},
        {"select count(*) from korax_ven.produto where rownum > 1", "0"},
        {"select count(*) from korax_ven.produto where rownum > 0", "4"},
        {"select count(*) from korax_ven.produto where rownum >= 1", "4"},
        {"select count(*) from korax_ven.produto where rownum >= 2", "0"},
        {"select count(*) from korax_ven.produto where 2 >= rownum", "2"},
        {"select count(*) from korax_ven.produto where rownum < 2.5", "2"},
        {"select count(*) from korax_ven.produto where rownum <= :n", "2"},
        {"select count(*) from korax_ven.produto where rownum = 1.5", "0"},
        {"select count(*) from (select * from korax_ven.produto where rownum <= 2.5)", "2"},
        {"select codigo_produto from (select * from korax_ven.produto where rownum <= 2.5)", "30;10"},
        {"select sum(codigo_produto) from korax_ven.produto where rownum <= 2", "40"},
        {"select descricao, count(*) from korax_ven.produto where rownum <= 3 group by descricao order by 1",
         "A,1;B,1;C,1"},
        {"select codigo_produto from korax_ven.produto where rownum <= 2 order by codigo_produto", "10;30"},
        {"select p.codigo_produto c from korax_ven.produto p where rownum <= 2 order by p.descricao", "10;30"},
        {"select distinct descricao from korax_ven.produto where rownum <= 2 order by descricao", "A;C"},
        {"select * from korax_ven.produto where rownum <= 2 order by codigo_produto desc", "1,30,C;2,10,A"},
        {"select codigo_produto from korax_ven.produto where rownum <= 1 union all "
         "select codigo_produto from korax_ven.produto where descricao = 'A' and rownum < 2",
         "30;10"},
        {"select (select count(*) from korax_ven.produto q where q.descricao = p.descricao and rownum = 1) "
         "from korax_ven.produto p where rownum <= 2 order by p.codigo_produto",
         "1;1"},
        {"select count(*) from korax_ven.produto where rownum <= 1 and rownum <= 2",
         "ORA-03001: unimplemented feature: ROWNUM in WHERE other than compared once with a number or bind, "
         "joined to the other conditions by AND"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowsTextOf(b(), c.sql, {{"n", "2.5"}}), c.rows) << c.sql;
}

KORAX_ON_BOTH_BACKENDS(Rownum);
