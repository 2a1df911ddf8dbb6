// How ORDER BY names what it sorts by, and the order it gives, on each back end.
#include "backend.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

using Ordering = OnBothBackends;

struct Case
{
    const char *sql;
    const char *result;  // the rows (rowsTextOf), or the error
};

void expectCases(Backend &f, const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(rowsTextOf(f, c.sql), c.result) << c.sql;
}

void addProducts(Backend &f)
{
    f.run({"insert into korax_ven.produto values (1, 30, 'B')", "insert into korax_ven.produto values (2, 10, 'C')",
           "insert into korax_ven.produto values (3, 20, 'A')"});
}

} // namespace

// An alias is the name of its result column, quoted ones as written; it wins over a
// column of the same name. A compound query sorts by its first branch's names or by
// positions; SELECT DISTINCT only by what it selects.
TEST_P(Ordering, OrderByNamesTheResultColumns)
{
    addProducts(b());
    expectCases(b(), {
        {"select descricao \"Descricao\" from korax_ven.produto order by \"Descricao\"", "A;B;C"},
        {"select descricao \"Descricao\" from korax_ven.produto order by \"Descricao\" desc", "C;B;A"},
        // A quoted alias that differs from a column only in case.
        {"select codigo_produto \"Codigo_produto\", descricao from korax_ven.produto order by \"Codigo_produto\"",
         "10,C;20,A;30,B"},
        {"select descricao d from korax_ven.produto order by D", "A;B;C"},
        // The alias, not the column it shadows.
        {"select descricao codigo_produto from korax_ven.produto order by codigo_produto", "A;B;C"},
        {"select codigo_produto from korax_ven.produto order by descricao", "20;30;10"},
        {"select descricao \"Descricao\" from korax_ven.produto order by \"descricao\"",
         "ORA-00904: \"descricao\": invalid identifier"},
        {"select codigo_produto c from korax_ven.produto union select 5 from dual order by c", "5;10;20;30"},
        {"select codigo_produto \"Cod\" from korax_ven.produto union all select 5 x from dual order by \"Cod\" desc",
         "30;20;10;5"},
        {"select codigo_produto from korax_ven.produto union select 5 from dual order by codigo_produto",
         "5;10;20;30"},
        {"select codigo_produto c from korax_ven.produto union select 5 d from dual order by 1 desc", "30;20;10;5"},
        // Only the first branch names the columns.
        {"select codigo_produto c from korax_ven.produto union select 5 d from dual order by d",
         "ORA-00904: \"D\": invalid identifier"},
        {"select codigo_produto c from korax_ven.produto union select 5 d from dual order by descricao",
         "ORA-00904: \"DESCRICAO\": invalid identifier"},
        {"select codigo_produto c from korax_ven.produto union select 5 d from dual order by c + 1",
         "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
        {"select distinct codigo_produto from korax_ven.produto order by codigo_produto desc", "30;20;10"},
        {"select distinct codigo_produto c from korax_ven.produto p order by p.codigo_produto", "10;20;30"},
        {"select distinct codigo_produto from korax_ven.produto order by descricao",
         "ORA-01791: not a SELECTed expression"},
        {"select distinct * from korax_ven.produto order by descricao", "3,20,A;1,30,B;2,10,C"},
        // An inline view's quoted column, ordered from outside.
        {"select * from (select descricao \"Descricao\" from korax_ven.produto) order by \"Descricao\"", "A;B;C"},
    });
}


namespace {

void addPlantProducts(Backend &f)
{
    int n = 0;
    for (const char *name : {"FRANGO INTEIRO", "bisteca", "FILÉ DE PEITO", "ACÉM", "FÍGADO DE FRANGO RESFRIADO", "BACON"}) {
        ++n;
        f.run({"insert into korax_ven.produto values (" + std::to_string(n) + ", " + std::to_string(n * 10) + ", '"
               + name + "')"});
    }
}

const char *kBinaryOrder = "ACÉM;BACON;FILÉ DE PEITO;FRANGO INTEIRO;FÍGADO DE FRANGO RESFRIADO;bisteca";
// WEST_EUROPEAN: letters first, accents and case only where the letters tie.
const char *kPlantOrder = "ACÉM;BACON;bisteca;FÍGADO DE FRANGO RESFRIADO;FILÉ DE PEITO;FRANGO INTEIRO";

} // namespace

// ORDER BY follows NLS_SORT (BINARY until the session sets another; WEST_EUROPEAN after
// KORAX.SET_NLS_PARAMETERS, as a Brazilian plant's sessions); every comparison stays
// binary (NLS_COMP BINARY), whatever the PostgreSQL database's own locale (pt_BR here).
TEST_P(Ordering, TextSortsByTheSessionsNlsSortAndComparesByCodePoint)
{
    addPlantProducts(b());
    const std::vector<Case> comparisons = {
        {"select count(*) from korax_ven.produto where descricao > 'Z'", "1"},
        {"select count(*) from korax_ven.produto where descricao between 'A' and 'Z'", "5"},
        {"select count(*) from korax_ven.produto where descricao < 'FILÉ DE PEITO'", "2"},
        {"select case when 'B' < 'a' then 'binary' else 'linguistic' end from dual", "binary"},
        {"select max(descricao) from korax_ven.produto", "bisteca"},
        {"select min(descricao) from korax_ven.produto where descricao > 'B'", "BACON"},
        {"select greatest('FÍGADO', 'FILÉ') from dual", "FÍGADO"},
        {"select count(*) from korax_ven.produto where descricao in ('ACÉM', 'acém')", "1"},
        {"select count(*) from korax_ven.produto where descricao like 'F%'", "3"},
    };
    expectCases(b(), comparisons);
    const std::string ordered = "select descricao from korax_ven.produto order by descricao";
    EXPECT_EQ(rowsTextOf(b(), ordered), kBinaryOrder);
    b().setNlsSort("WEST_EUROPEAN");
    expectCases(b(), {
        {ordered.c_str(), kPlantOrder},
        {"select descricao from korax_ven.produto order by 1", kPlantOrder},
        {"select descricao d from korax_ven.produto order by d desc",
         "FRANGO INTEIRO;FILÉ DE PEITO;FÍGADO DE FRANGO RESFRIADO;bisteca;BACON;ACÉM"},
        {"select descricao \"Descrição\" from korax_ven.produto order by \"Descrição\"", kPlantOrder},
        {"select distinct descricao from korax_ven.produto order by descricao", kPlantOrder},
        {"select * from (select descricao from korax_ven.produto) order by 1", kPlantOrder},
        {"select descricao from korax_ven.produto union select 'CUPIM' from dual order by 1",
         "ACÉM;BACON;bisteca;CUPIM;FÍGADO DE FRANGO RESFRIADO;FILÉ DE PEITO;FRANGO INTEIRO"},
        {"select descricao from korax_ven.produto order by upper(descricao), codigo_produto", kPlantOrder},
    });
    // Comparisons do not follow the sort.
    expectCases(b(), comparisons);
    b().setNlsSort("BINARY");
    EXPECT_EQ(rowsTextOf(b(), ordered), kBinaryOrder);
}

KORAX_ON_BOTH_BACKENDS(Ordering);
