// Comparisons of a row of values with a subquery's rows, the same alias given twice in one
// FROM, HAVING without GROUP BY beside routines called without parentheses, and ORDER BY
// under nested group functions: Oracle's answer on each back end.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {
using RowValues = OnBothBackends;
} // namespace

// Oracle's SQL reference ("Comparison Conditions", "IN Condition"): a list of expressions is
// compared with a subquery of as many columns by =, <>, = ANY, = SOME, <> ALL, IN and NOT IN.
TEST_P(RowValues, ARowOfValuesComparesWithTheRowsOfASubquery)
{
    b().run({"insert into korax_ven.produto values (1, 10, 'A')", "insert into korax_ven.produto values (2, 20, 'B')"});
    expectOutcomes(b(), {
        {"select 'y' from dual where (1, 2) = any (select 1, 2 from dual)", {}, "y"},
        {"select count(*) from dual where (1, 3) = any (select 1, 2 from dual)", {}, "0"},
        {"select 'y' from dual where (1, 2) = some (select 1, 2 from dual)", {}, "y"},
        {"select 'y' from dual where (1, 2) in (select 1, 2 from dual)", {}, "y"},
        {"select 'y' from dual where (1, 2) not in (select 1, 3 from dual)", {}, "y"},
        {"select 'y' from dual where (1, 2) = (select 1, 2 from dual)", {}, "y"},
        {"select count(*) from dual where (1, 2) <> (select 1, 2 from dual)", {}, "0"},
        {"select 'y' from dual where (1, 2) <> all (select 1, 3 from dual)", {}, "y"},
        {"select count(*) from korax_ven.produto p where (p.codigo_produto, p.descricao) in "
         "(select codigo_produto, descricao from korax_ven.produto where descricao = 'B')",
         {}, "1"},
        {"select descricao from korax_ven.produto p where (p.sequencial_produto, p.codigo_produto) = "
         "(select 1, 10 from dual)",
         {}, "A"},
        {"select 1 from dual where (1, 2) in (select 1 from dual)", {}, "ORA-00947: not enough values"},
        {"select 1 from dual where (1, 2) = any (select 1, 2, 3 from dual)", {}, "ORA-00913: too many values"},
        {"select 1 from dual where (1, 2) = (select 1, 2 from korax_ven.produto)", {},
         "ORA-01427: single-row subquery returns more than one row"},
    });
}

// Oracle takes the same alias twice in one FROM; only a column read through it is ambiguous
// (ORA-00918). Oracle's documentation does not say so: taken from its behaviour as reported,
// uncertain.
TEST_P(RowValues, AnAliasGivenTwiceIsAmbiguousOnlyWhereAColumnReadsIt)
{
    expectOutcomes(b(), {
        {"select 1 from dual a, dual a", {}, "1"},
        {"select count(*) from dual a, dual a", {}, "1"},
        {"select a.dummy from dual a, dual a", {}, "ORA-00918: column ambiguously defined"},
        {"select dummy from dual a, dual a", {}, "ORA-00918: column ambiguously defined"},
    });
}

// HAVING without GROUP BY makes the rows one group; SYSDATE and USER are the same in every row.
TEST_P(RowValues, HavingWithoutGroupByTakesRoutinesWithoutParentheses)
{
    expectOutcomes(b(), {
        {"select count(*) from (select sysdate d from dual having count(*) > 0)", {}, "1"},
        {"select count(*) from (select sysdate d from dual having count(*) > 1)", {}, "0"},
        {"select user from dual having count(*) = 1", {}, b().user().c_str()},
        {"select user || '-' || count(*) from dual having count(*) = 1", {}, (b().user() + "-1").c_str()},
    });
}

// Under nested group functions the select gives one row; a source column not grouped cannot
// order it: ORA-00979 (Oracle's text for it; that Oracle raises it here rather than another
// error is uncertain).
TEST_P(RowValues, NestedGroupFunctionsCannotBeOrderedByAnUngroupedColumn)
{
    b().run({"insert into korax_ven.produto values (1, 10, 'A')", "insert into korax_ven.produto values (2, 20, 'A')"});
    expectOutcomes(b(), {
        {"select max(count(*)) from korax_ven.produto group by descricao order by codigo_produto", {},
         "ORA-00979: not a GROUP BY expression"},
        {"select max(count(*)) from korax_ven.produto group by descricao order by 1", {}, "2"},
    });
}

KORAX_ON_BOTH_BACKENDS(RowValues);
