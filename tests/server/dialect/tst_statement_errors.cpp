// Faults of a statement raise the error Oracle raises for them (codes and texts of
// Oracle's error messages reference), on each back end; none is ORA-00600.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {
using StatementErrors = OnBothBackends;
} // namespace

TEST_P(StatementErrors, FaultsOfTheStatementHaveOraclesCodes)
{
    struct Case { const char *sql; const char *error; };
    const Case cases[] = {
        {"select 1 from dual order by 2", "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
        {"select 1 from dual order by 0", "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
        {"select (select 1, 2 from dual) from dual", "ORA-00913: too many values"},
        {"select 1 from dual where 1 in (select 1, 2 from dual)", "ORA-00913: too many values"},
        {"select 1 from dual where (1, 2) in (select 1 from dual)", "ORA-00947: not enough values"},
        {"select 1 from dual where 'a' like 'a' escape 'xy'",
         "ORA-01425: escape character must be character string of length 1"},
        {"select dummy from dual a, dual b", "ORA-00918: column ambiguously defined"},
        {"select * from (select 1 x, 2 x from dual)", "ORA-00918: column ambiguously defined"},
        {"select 1, 2 from dual union select 1 from dual",
         "ORA-01789: query block has incorrect number of result columns"},
        {"insert into korax_mat.almoxarifado values (1, 'x', 3)", "ORA-00913: too many values"},
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado) values (1, 'x')", "ORA-00913: too many values"},
        {"insert into korax_mat.almoxarifado values (1)", "ORA-00947: not enough values"},
        {"insert into korax_mat.almoxarifado select 1, 'x', 3 from dual", "ORA-00913: too many values"},
        {"select nao_existe(1) from dual", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"select nvl(1, 2, 3) from dual", "ORA-00909: invalid number of arguments"},
        {"select nvl(1) from dual", "ORA-00909: invalid number of arguments"},
        {"select 1 from", "ORA-00903: invalid table name"},
        // Quoted names keep their case in the message.
        {"select \"dummy\" from dual", "ORA-00904: \"dummy\": invalid identifier"},
        {"select d.\"Dummy\" from dual d", "ORA-00904: \"D\".\"Dummy\": invalid identifier"},
        {"select codigo from korax_mat.almoxarifado", "ORA-00904: \"CODIGO\": invalid identifier"},
        {"select korax.\"nao_existe\"(1) from dual", "ORA-00904: \"KORAX\".\"nao_existe\": invalid identifier"},
        {"select \"ctb_online\"(1) from dual", "ORA-00904: \"ctb_online\": invalid identifier"},
        {"select \"Nvl\"(1, 2) from dual", "ORA-00904: \"Nvl\": invalid identifier"},
        {"begin \"ctb_online\"; end;",
         "ORA-06550: line 1, column 7: PLS-00201: identifier 'ctb_online' must be declared"},
        {"begin korax.\"Nao_Existe\"(1); end;",
         "ORA-06550: line 1, column 7: PLS-00201: identifier 'KORAX.Nao_Existe' must be declared"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().errorOf(c.sql), c.error) << c.sql;
    // Each of these runs.
    for (const char *sql : {"select a.dummy from dual a, dual b", "select 1 x from dual order by x",
                            "select * from (select 1 x, 2 y from dual) order by 2",
                            "select 1 from dual where 'a_' like 'a\\_' escape '\\'",
                            "select nvl(null, 2) from dual"})
        EXPECT_EQ(b().errorOf(sql), "") << sql;
}


// Statements a user can write wrongly that once reached the user as ORA-00600 (an internal
// error of the server): each gets the error Oracle raises for it, or runs as in Oracle.
TEST_P(StatementErrors, FaultsOfTheStatementAreNeverInternalErrors)
{
    struct Case { const char *sql; const char *error; };
    const Case cases[] = {
        {"select sum(1) over (order by dummy) from dual where sum(1) over () > 0",
         "ORA-30483: window functions are not allowed here"},
        {"select 1 from dual group by count(*)", "ORA-00934: group function is not allowed here"},
        {"select 1 from dual where count(*) > 0", "ORA-00934: group function is not allowed here"},
        {"with t (n) as (select 1 from dual union all select max(n) + 1 from t where n < 5) select count(*) from t",
         "ORA-32486: unsupported operation in recursive branch of recursive WITH clause"},
        {"select 1 \"\" from dual", "ORA-01741: illegal zero-length identifier"},
        {"select \"\" from dual", "ORA-01741: illegal zero-length identifier"},
        {"insert into korax_mat.almoxarifado values ('x', 'y')", "ORA-01722: invalid number"},
        {"insert into korax_mat.almoxarifado (nao_existe) values (1)", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"update korax_mat.almoxarifado set nao = 1", "ORA-00904: \"NAO\": invalid identifier"},
        {"select sum(count(*)) from korax_mat.almoxarifado", "ORA-00978: nested group function without GROUP BY"},
        {"select 1 from dual where 1 = any (select 1, 2 from dual)", "ORA-00913: too many values"},
        {"select cast(12345 as varchar2(3)) from dual", "ORA-25137: Data value out of range"},
        {"select to_number('1', '9', 'NLS_NUMERIC_CHARACTERS = ''..''') from dual",
         "ORA-12702: invalid NLS parameter string used in SQL function"},
        // GROUP BY a number groups by that constant: Oracle has no GROUP BY positions
        {"select 1 from dual group by 2", ""},
        {"select count(*) from dual group by 'a', null", ""},
        {"select 2, count(*) from dual group by 2", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().errorOf(c.sql), c.error) << c.sql;
    EXPECT_EQ(rowsTextOf(b(), "select 2, count(*) from dual group by 2"), "2,1");
    // HAVING without GROUP BY makes the rows one group, even none (Oracle's reference, "HAVING
    // Clause" and "Aggregate Functions"; the answer for no rows is our reading of it: uncertain)
    struct Rows { const char *sql; const char *rows; };
    const Rows oneGroup[] = {
        {"select 1 from dual having 1 = 1", "1"},
        {"select 1 from dual having 1 = 0", ""},
        {"select 1 from dual where 1 = 0 having 1 = 1", "1"},
        {"select 'x' from dual having count(*) = 1", "x"},
        {"select 'x' from dual having count(*) > 1", ""},
        {"select count(*) from dual having count(*) = 1", "1"},
        {"select dummy from dual having 1 = 1", "ORA-00937: not a single-group group function"},
    };
    for (const Rows &c : oneGroup)
        EXPECT_EQ(rowsTextOf(b(), c.sql), c.rows) << c.sql;
}

// The plant's users own no tables and have no synonyms for the plant's: a table is named
// with its schema; a quoted schema in lower case is another schema. DUAL needs none.
TEST_P(StatementErrors, TablesAreNamedWithTheirSchema)
{
    struct Case { const char *sql; const char *error; };
    const Case cases[] = {
        {"select * from inventario", "ORA-00942: table or view does not exist"},
        {"select * from korax_pcp.inventario i, produto p", "ORA-00942: table or view does not exist"},
        {"insert into almoxarifado values (60, 'x')", "ORA-00942: table or view does not exist"},
        {"delete from almoxarifado", "ORA-00942: table or view does not exist"},
        {"select count(*) from \"korax_pcp\".inventario", "ORA-00942: table or view does not exist"},
        {"select count(*) from korax_pcp.\"inventario\"", "ORA-00942: table or view does not exist"},
        {"select count(*) from \"KORAX_PCP\".\"INVENTARIO\"", ""},
        {"select dummy from sys.dual", ""},
        {"select dummy from \"DUAL\"", ""},
        {"with inventario as (select 1 x from dual) select x from inventario", ""},
        {"with t (n) as (select 1 from dual union all select n + 1 from t where n < 3) select count(*) from t", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().errorOf(c.sql), c.error) << c.sql;
    EXPECT_EQ(b().query("select count(*) from korax_mat.almoxarifado")[0][0], "0");
}


// CASE and COALESCE convert none of their values (Oracle's SQL reference, "CASE
// Expressions" and "COALESCE"): the values of one type, else ORA-00932.
TEST_P(StatementErrors, CaseAndCoalesceTakeValuesOfOneType)
{
    expectOutcomes(b(), {
        {"select case 1 when '1' then 'y' end from dual", {}, "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"select case when 1 = 1 then 1 else 'a' end from dual", {},
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"select case when 1 = 1 then 'a' when 1 = 2 then sysdate end from dual", {},
         "ORA-00932: inconsistent datatypes: expected CHAR got DATE"},
        {"select coalesce(1, 'a') from dual", {}, "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"select coalesce(null, 'a', 2) from dual", {}, "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
        {"select case when 1 = 1 then null else 'a' end from dual", {}, "<null>"},
        {"select case 2 when 1 then 'one' when 2 then 'two' end from dual", {}, "two"},
        {"select coalesce(null, 2, 3) from dual", {}, "2"},
        {"select coalesce(:p, 'x') from dual", {{"p", ""}}, "x"},
    });
}

KORAX_ON_BOTH_BACKENDS(StatementErrors);
