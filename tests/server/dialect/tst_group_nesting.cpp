// Group functions of group functions, as Oracle's SQL reference ("Aggregate Functions")
// describes them: nested one level deep they need a GROUP BY, the inner function is computed
// per group and the outer one over the groups, one row in all. Without GROUP BY Oracle raises
// ORA-00978, three levels ORA-00935 (error messages reference); a nested function in HAVING
// is ORA-00935 as Oracle's parser reports it, and a column or a single-level function beside
// a nested one ORA-00937 (Oracle's answer for these two is taken from its error texts, not
// from a reference example: uncertain).
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

using GroupNesting = OnBothBackends;

} // namespace

TEST_P(GroupNesting, NestedGroupFunctionsWorkOverTheGroups)
{
    // Three products of one description and one of another, codes 10 to 40.
    b().run({"insert into korax_ven.produto values (1, 10, 'A')", "insert into korax_ven.produto values (2, 20, 'A')",
             "insert into korax_ven.produto values (3, 30, 'A')", "insert into korax_ven.produto values (4, 40, 'B')"});
    struct Case { const char *sql; const char *rows; };
    const Case cases[] = {
        {"select max(count(*)) from korax_ven.produto group by descricao", "3"},
        {"select min(count(*)), max(count(*)), sum(count(*)), count(count(*)) from korax_ven.produto group by descricao",
         "1,3,4,2"},
        {"select avg(max(codigo_produto)) from korax_ven.produto group by descricao", "35"},
        {"select sum(max(codigo_produto) - min(codigo_produto)) + 1 from korax_ven.produto group by descricao", "21"},
        // WHERE and HAVING make the groups before the outer function reads them
        {"select sum(count(*)) from korax_ven.produto where codigo_produto > 10 group by descricao", "3"},
        {"select count(count(*)) from korax_ven.produto group by descricao having count(*) > 1", "1"},
        {"select max(count(*)) from korax_ven.produto where codigo_produto > 99 group by descricao", "<null>"},
        {"select 'n', max(count(*)) from korax_ven.produto group by descricao", "n,3"},
        // ROWNUM counts the rows before they are grouped
        {"select max(count(*)) from korax_ven.produto where rownum <= 2 group by descricao", "2"},
        {"select (select max(count(*)) from korax_ven.produto q where q.codigo_produto <= p.codigo_produto "
         "group by q.descricao) from korax_ven.produto p where p.codigo_produto = 40",
         "3"},
        {"select sum(count(*)) from korax_ven.produto",
         "ORA-00978: nested group function without GROUP BY"},
        {"select sum(max(count(*))) from korax_ven.produto group by descricao",
         "ORA-00935: group function is nested too deeply"},
        {"select descricao from korax_ven.produto group by descricao having max(count(*)) > 1",
         "ORA-00935: group function is nested too deeply"},
        {"select descricao, max(count(*)) from korax_ven.produto group by descricao",
         "ORA-00937: not a single-group group function"},
        {"select count(*), max(count(*)) from korax_ven.produto group by descricao",
         "ORA-00937: not a single-group group function"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowsTextOf(b(), c.sql), c.rows) << c.sql;
    std::vector<std::string> names;
    b().query("select max(count(*)), sum(count(*)) total from korax_ven.produto group by descricao", {}, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"MAX(COUNT(*))", "TOTAL"}));
}

KORAX_ON_BOTH_BACKENDS(GroupNesting);
