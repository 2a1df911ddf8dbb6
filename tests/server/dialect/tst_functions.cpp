// Oracle semantics of expressions, run on each back end through the translation.
#include "backend.h"
#include "fixture.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

// Wraps one expression in a select on DUAL and gives its only cell. The at() calls are bounds
// checked, so an empty result throws instead of reading past the end.
std::string scalar(Backend &f, const std::string &expression)
{
    const Rows rows = f.query("select " + expression + " v from dual");
    return rows.at(0).at(0);
}

using Functions = OnBothBackends;

} // namespace

// Results are compared as text, so the way a number is printed counts as much as its value. A NULL
// arrives as <null>, which keeps it apart from the word null.
TEST_P(Functions, ExpressionsGiveOracleResults)
{
    struct Case { const char *expression; const char *expected; };
    // In decode(3, 1, 'a', null, 'n', 'd') the 3 equals neither 1 nor NULL, so the default d is
    // left. In the long concatenation the two dashes before .25 are a separator and a minus sign.
    const Case cases[] = {
        // DECODE: NULL matches NULL, default, no match
        {"decode(null, null, 'n', 'x')", "n"},
        {"decode(2, 1, 'a', 2, 'b', 'c')", "b"},
        {"decode(3, 1, 'a', 2, 'b')", "<null>"},
        {"decode(3, 1, 'a', null, 'n', 'd')", "d"},
        // NVL and '' as NULL
        {"nvl(null, 5)", "5"},
        {"nvl('', 'vazio')", "vazio"},
        {"nvl('a', 'b')", "a"},
        {"case when '' is null then 'null' else 'not' end", "null"},
        // || with NULL and numbers printed as Oracle does
        {"'a' || null || 'b'", "ab"},
        {"null || ''", "<null>"},
        {"3.0 || '-' || 0.5 || '-' || -0.25 || '-' || 12.50", "3-.5--.25-12.5"},
        {"1/4 || ''", ".25"},
        {"7/2", "3.5"},
        // SUBSTR: 1-based, 0 as 1, negative from the end, out of range NULL
        {"substr('abcdef', 2, 3)", "bcd"},
        {"substr('abcdef', 0, 2)", "ab"},
        {"substr('abcdef', -2)", "ef"},
        {"substr('abcdef', 9)", "<null>"},
        {"substr('Ação', 2, 2)", "çã"},
        // UPPER / LOWER with Latin-1 accents
        {"upper('d''ávila ção')", "D'ÁVILA ÇÃO"},
        {"lower('ÁÉÍÓÚ ÇÃÕ')", "áéíóú çãõ"},
        {"upper(12.5)", "12.5"},
        // TRUNC of numbers, MOD, TO_NUMBER, TO_CHAR
        {"trunc(5.79)", "5"},
        {"trunc(-5.79)", "-5"},
        {"trunc(5.789, 2)", "5.78"},
        {"mod(10.5, 3)", "1.5"},
        {"to_number(' 42 ')", "42"},
        {"to_char(1234.5, 'FM9G990D00')", "1,234.50"},
        {"to_char(7)", "7"},
        // misc
        {"coalesce(null, null, 3)", "3"},
        {"greatest(1, 3, 2)", "3"},
        {"lpad('7', 3, '0')", "007"},
        {"replace('a-b-c', '-', null)", "abc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(b(), c.expression), c.expected) << c.expression;
    EXPECT_EQ(scalar(b(), "user"), b().user());
}

// Oracle's functions of numbers read text as a number (implicit conversion, SQL Reference,
// "Data Type Comparison Rules"), also text no literal gives; text that is no number is
// ORA-01722. TO_CHAR with a model takes a number or a date only: Oracle is taken to read text
// as a number there (as it does for arithmetic); that choice of overload is not documented.
TEST_P(Functions, NumberFunctionsReadTextAsNumbers)
{
    struct Case { const char *expression; const char *expected; };
    const Case cases[] = {
        {"abs(t)", "1.5"},     {"sign(t)", "1"},      {"ceil(t)", "2"},       {"floor(t)", "1"},
        {"power(t, 2)", "2.25"}, {"exp(t * 0)", "1"},  {"ln(t - .5)", "0"},    {"sqrt(t + 2.5)", "2"},
        {"mod(t, 1)", ".5"},   {"round(t)", "2"},     {"round(t, 1)", "1.5"}, {"trunc(t)", "1"},
        {"trunc(t, 1)", "1.5"}, {"to_char(t, '9D9')", " 1.5"}, {"to_char(t)", "1.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().query(std::string("select ") + c.expression + " from (select to_char(1.5) t from dual)").at(0).at(0),
                  c.expected)
            << c.expression;
    for (const char *expression : {"abs(t)", "trunc(t)", "round(t, 1)", "mod(t, 2)", "to_char(t, '9')"})
        EXPECT_EQ(b().errorOf(std::string("select ") + expression + " from (select 'abc' t from dual)"),
                  "ORA-01722: invalid number")
            << expression;
}

TEST_P(Functions, LikeIsCaseSensitiveAndKnowsEscape)
{
    struct Case { const char *condition; bool matches; };
    const Case cases[] = {
        {"'Alcatra' like 'Alc%'", true},
        {"'Alcatra' like 'alc%'", false},
        {"'Ação' like 'A_ão'", true},
        {"'10%' like '10\\%' escape '\\'", true},
        {"'105' like '10\\%' escape '\\'", false},
        {"12 like '1%'", true},
        {"'x' not like 'y%'", true},
        {"'*BDE*LANGUAGE' like '*BDE*%'", true},
    };
    for (const Case &c : cases) {
        const Rows rows = b().query(std::string("select 1 from dual where ") + c.condition);
        EXPECT_EQ(rows.size(), c.matches ? 1u : 0u) << c.condition;
    }
}

TEST_P(Functions, NullsSortLastAscendingAndFirstDescending)
{
    b().run({"insert into korax_ven.produto values (1, 10, 'B')", "insert into korax_ven.produto values (2, 20, null)",
             "insert into korax_ven.produto values (3, 30, 'A')"});
    const Rows asc = b().query("select descricao from korax_ven.produto order by descricao");
    ASSERT_EQ(asc.size(), 3u);
    EXPECT_EQ(asc[0][0], "A");
    EXPECT_EQ(asc[2][0], "<null>");
    const Rows desc = b().query("select descricao from korax_ven.produto order by descricao desc");
    EXPECT_EQ(desc[0][0], "<null>");
    EXPECT_EQ(desc[1][0], "B");
}

TEST_P(Functions, BindsAreSharedByNameAndNumbered)
{
    // Both spellings take the value given under empresa, so the sum is 2 + 2 = 4, with the bound
    // text read as a number. The bind :1 is looked up by its digits.
    const Rows rows = b().query("select :Empresa + :EMPRESA a, :1 b from dual", {{"empresa", "2"}, {"1", "x"}});
    EXPECT_EQ(rows.at(0).at(0), "4");
    EXPECT_EQ(rows.at(0).at(1), "x");
}

TEST_P(Functions, ResultColumnsHaveOracleNames)
{
    std::vector<std::string> names;
    // An unquoted alias goes to upper case and a quoted one keeps its case; an expression without
    // an alias is named by its text. GROUP BY is needed because dummy stands beside an aggregate.
    b().query("select 1 empresa, 2 \"Data\", dummy, count(*) from dual group by dummy", {}, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"EMPRESA", "Data", "DUMMY", "COUNT(*)"}));
}

// SQLite only: the fake session's clock is set by hand.
TEST(FunctionsOnSqlite, SysdateComesFromTheSessionClockAtEachExecution)
{
    Fixture f;
    EXPECT_EQ(f.query("select sysdate v from dual")[0][0], "2026-12-15 12:00:00");
    // The clock counts days: 46371 is 15 December 2026, so 46372.25 is the 16th plus a quarter of
    // a day, 06:00. Running the same text again would show a value kept from the first run.
    f.context.m_now = 46372.25;
    EXPECT_EQ(f.query("select sysdate v from dual")[0][0], "2026-12-16 06:00:00");
}

TEST_P(Functions, WithClauseKeepsColumnNamesAndDates)
{
    b().run({"insert into korax_pcp.inventario(id_inventario, data) values (1, " + dayCount(46371) + ")"});
    // The outer query knows the columns only as id and d. There d must still be a date: joined to
    // '' it has to print as 15/12/2026, not as a day number.
    const Rows rows = b().query("with x as (select id_inventario id, data d from korax_pcp.inventario) "
                              "select id, d || '' t from x where d = '15/12/2026'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "15/12/2026");
}

TEST_P(Functions, RownumLimitsTheRows)
{
    b().run({"insert into korax_ven.produto values (1, 10, 'B')", "insert into korax_ven.produto values (2, 20, 'C')",
             "insert into korax_ven.produto values (3, 30, 'A')"});
    struct Case { const char *sql; size_t rows; };
    const Case cases[] = {
        {"select * from korax_ven.produto where rownum <= 2", 2},
        {"select * from korax_ven.produto where codigo_produto > 10 and rownum = 1", 1},
        {"select * from korax_ven.produto where rownum < 1", 0},
        {"select * from korax_ven.produto where rownum = 2", 0},
        {"select * from korax_ven.produto where rownum <= :n order by descricao", 1},
        {"select rownum r, descricao from korax_ven.produto", 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().query(c.sql, {{"n", "1"}}).size(), c.rows) << c.sql;
    // The first row produced, then sorted: Oracle numbers rows before ORDER BY.
    EXPECT_EQ(b().query("select descricao from korax_ven.produto where rownum <= 1 order by descricao")[0][0], "B");
    // Any other use of ROWNUM in WHERE is refused, not read another way.
    for (const char *sql : {"select 1 from dual where 1 = 1 and rownum <= 1 or 1 = 2",
                            "select 1 from dual where rownum > 0 and rownum < 3",
                            "select 1 from dual where nvl(rownum, 0) = 1"})
        EXPECT_EQ(b().errorOf(sql).rfind("ORA-03001: unimplemented feature: ROWNUM in WHERE", 0), 0u) << sql;
}

TEST_P(Functions, HugeOrNonFiniteNumberArgumentsAreHandled)
{
    const struct
    {
        const char *sql;
        const char *result;  // or the error
    } cases[] = {
        {"select nvl(substr('abc', 1.11111e19), 'null') v from dual", "null"},
        {"select nvl(substr('abc', -1e125, 2), 'null') v from dual", "null"},
        {"select substr('abc', 2, 1e125) v from dual", "bc"},
        // NUMBER holds less than 1.0e126 in magnitude
        {"select nvl(substr('abc', -1e300, 2), 'null') v from dual", "ORA-01426: numeric overflow"},
        {"select substr('abc', 2, 1e300) v from dual", "ORA-01426: numeric overflow"},
        {"select length(lpad('x', 1e12)) v from dual", "32767"},
        {"select to_number('nan') v from dual", "ORA-01722: invalid number"},
        {"select to_number('Infinity') v from dual", "ORA-01722: invalid number"},
        {"select to_number('0x10') v from dual", "ORA-01722: invalid number"},
        {"select to_number('1e999') v from dual", "ORA-01426: numeric overflow"},
        {"select to_number(' 12.5 ') v from dual", "12.5"},
    };
    for (const auto &c : cases) {
        const std::string error = b().errorOf(c.sql);
        EXPECT_EQ(error.empty() ? b().query(c.sql)[0][0] : error, c.result) << c.sql;
    }
}

KORAX_ON_BOTH_BACKENDS(Functions);
