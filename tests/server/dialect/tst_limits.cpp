#include "backend.h"
#include "fixture.h"

#include "errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;
using korax::server::sqlite::fromSqlite;

namespace {

std::string repeated(const std::string &piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::string nested(const std::string &open, const std::string &inner, const std::string &close, int depth)
{
    return repeated(open, depth) + inner + repeated(close, depth);
}

using Limits = OnBothBackends;

} // namespace

// Every recursion a statement drives ends in an error long before the stack does.
TEST_P(Limits, DeepNestingIsRefusedWithAClearError)
{
    const std::string tooDeep = "ORA-03001: unimplemented feature: statement nested too deeply: more than 200 levels";
    const struct
    {
        const char *what;
        std::string sql;
    } cases[] = {
        {"parentheses", "select " + nested("(", "1", ")", 2400) + " x from dual"},
        {"nvl", "select " + nested("nvl(", "1", ", 2)", 3000) + " x from dual"},
        {"case", "select " + nested("case when 1 = 1 then ", "1", " end", 3000) + " x from dual"},
        {"not", "select 1 x from dual where " + repeated("not ", 5000) + "1 = 1"},
        {"signs", "select " + repeated("- ", 100000) + "1 x from dual"},
        {"subqueries", "select " + nested("(select ", "1", " from dual)", 3000) + " x from dual"},
        {"inline views", "select * from " + nested("(select * from ", "dual", ")", 3000)},
        {"in lists", "select 1 x from dual where 1 in " + nested("(select 1 from dual where 1 in ", "(1)", ")", 3000)},
        {"block argument", "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(" + nested("(", "1", ")", 5000) + "); END;"},
    };
    for (const auto &c : cases) {
        const std::string error = b().errorOf(c.sql);
        EXPECT_EQ(error.substr(0, tooDeep.size()), tooDeep) << c.what << ": " << error;
    }
}

// SQLite only: its parser's own depth limit.
TEST(LimitsOnSqlite, NestingTheEngineCannotHoldIsAClearErrorToo)
{
    Fixture f;
    // Within the reader's limit, beyond what SQLite's parser holds.
    const std::string error = f.errorOf("select " + nested("(", "1", ")", 150) + " x from dual");
    EXPECT_EQ(error.rfind("ORA-03001: unimplemented feature: statement nested too deeply", 0), 0u) << error;
    EXPECT_EQ(f.query("select " + nested("(", "1", ")", 30) + " x from dual")[0][0], "1");
}

// SQLite only: how deep each construct nests before SQLite's parser stack (100 entries in
// the system's library) is full, the numbers server/README.md gives. PostgreSQL takes each
// to the reader's limit.
TEST(LimitsOnSqlite, EachConstructNestsAsDeepAsTheReadmeSays)
{
    const struct
    {
        const char *what;
        std::string (*sql)(int);
        int deepest;
    } cases[] = {
        {"parentheses", [](int n) { return "select " + nested("(", "1", ")", n) + " x from dual"; }, 93},
        {"function calls", [](int n) { return "select " + nested("nvl(", "1", ", 2)", n) + " x from dual"; }, 30},
        {"NOT", [](int n) { return "select 1 x from dual where " + repeated("not ", n) + "1 = 1"; }, 45},
        {"signs", [](int n) { return "select " + repeated("- ", n) + "1 x from dual"; }, 47},
        {"CASE", [](int n) { return "select " + nested("case when 1 = 1 then ", "1", " end", n) + " x from dual"; }, 15},
        {"DECODE", [](int n) { return "select " + nested("decode(1, 1, ", "1", ")", n) + " x from dual"; }, 15},
        {"inline views", [](int n) { return "select * from " + nested("(select * from ", "dual", ")", n); }, 15},
        {"IN subqueries",
         [](int n) { return "select 1 x from dual where 1 in " + nested("(select 1 from dual where 1 in ", "(1)", ")", n); },
         9},
        {"scalar subqueries", [](int n) { return "select " + nested("(select ", "1", " from dual)", n) + " x from dual"; }, 5},
    };
    Fixture f;
    for (const auto &c : cases) {
        EXPECT_EQ(f.errorOf(c.sql(c.deepest)), "") << c.what << " " << c.deepest;
        EXPECT_EQ(f.errorOf(c.sql(c.deepest + 1)).rfind("ORA-03001: unimplemented feature: statement nested too deeply", 0),
                  0u)
            << c.what << " " << c.deepest + 1;
    }
}

TEST_P(Limits, LongValidStatementsRun)
{
    std::string orChain = "select count(*) n from dual where 1 = 0";
    for (int i = 1; i <= 2000; ++i)
        orChain += " or " + std::to_string(i) + " = 2000";
    EXPECT_EQ(b().query(orChain)[0][0], "1");

    std::string andChain = "select count(*) n from dual where 1 = 1";
    for (int i = 1; i <= 2000; ++i)
        andChain += " and " + std::to_string(i) + " = " + std::to_string(i);
    EXPECT_EQ(b().query(andChain)[0][0], "1");

    std::string concat = "select 'a'";
    for (int i = 1; i < 128; ++i)
        concat += i == 64 ? " || null" : " || 'a'";
    EXPECT_EQ(b().query(concat + " x from dual")[0][0], std::string(127, 'a'));

    std::string unions = "select count(*) n, sum(v) s from (select 1 v from dual";
    for (int i = 2; i <= 20000; ++i)
        unions += " union all select " + std::to_string(i) + " from dual";
    const Rows rows = b().query(unions + ")");
    EXPECT_EQ(rows[0][0], "20000");
    EXPECT_EQ(rows[0][1], "200010000");

    std::string distinct = "select count(*) n from (select 1 v from dual";
    for (int i = 0; i < 1000; ++i)
        distinct += " union select " + std::to_string(i % 10) + " from dual";
    EXPECT_EQ(b().query(distinct + ")")[0][0], "10");
}

// SQLite only: its limit on the branches of a compound query.
TEST(LimitsOnSqlite, ACompoundOfMixedOperatorsTooLongIsAClearError)
{
    Fixture f;
    std::string mixed = "select 1 v from dual";
    for (int i = 0; i < 600; ++i)
        mixed += (i % 2 ? " union all select 1 from dual" : " minus select 2 from dual");
    EXPECT_EQ(f.errorOf(mixed).rfind("ORA-03001: unimplemented feature: compound query too long", 0), 0u) << f.errorOf(mixed);
}

// The front end alone, whatever the back end.
TEST(LimitsOfTheTranslator, ManyDistinctBindsTranslateInOrder)
{
    Fixture f;
    std::string sql = "select 0 x from dual where 1 = 0";
    for (int i = 0; i < 20000; ++i)
        sql += " or 1 = :b" + std::to_string(i);
    sql += " or 1 = :B0";
    const Translation t = f.translate(sql);
    ASSERT_EQ(t.paramNames.size(), 20000u);
    EXPECT_EQ(t.paramNames[0], "b0");
    EXPECT_EQ(t.paramNames[19999], "b19999");
    EXPECT_NE(t.sql.find("?20000"), std::string::npos);
    EXPECT_EQ(t.sql.find("?20001"), std::string::npos);  // :B0 is :b0
}

TEST(LimitsOfTheTranslator, BindNamesReadAsTheTranslatorReadsThem)
{
    const struct
    {
        const char *sql;
        std::vector<std::string> names;
    } cases[] = {
        {"select :\"b\", :a€, :A€ from dual", {"b", "a€"}},
        {"select ':x', \":y\", :z /* :w */ from (select 1 \":y\" from dual) -- :v\n", {"z"}},
        {"BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:value); END;", {"value"}},
    };
    Fixture f;
    for (const auto &c : cases) {
        EXPECT_EQ(bindNames(c.sql), c.names) << c.sql;
        EXPECT_EQ(f.translate(c.sql).paramNames, bindNames(c.sql)) << c.sql;
    }
    EXPECT_THROW(bindNames("select 'open"), korax::server::Error);
}

TEST_P(Limits, ANulCharacterIsAnInvalidCharacter)
{
    const std::string sql("select 'a\0b' x from dual", 24);
    EXPECT_EQ(b().errorOf(sql), "ORA-00911: invalid character: the statement holds a NUL character (code 0)");
}

// SQLite only: its messages.
TEST(LimitsOnSqlite, EngineLimitsReadAsOracleErrors)
{
    const struct
    {
        const char *message;
        int code;
    } cases[] = {
        {"parser stack overflow", 3001},
        {"Expression tree is too large (maximum depth 1000)", 3001},
        {"too many terms in compound SELECT", 3001},
        {"too many SQL variables", 3001},
        {"too many arguments on function ora_concat", 939},
        {"string or blob too big", 1489},
        {"at most 64 tables in a join", 3001},
        {"no query solution", 3001},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fromSqlite(1, c.message).code(), c.code) << c.message;
}

TEST_P(Limits, StatementsOfMegabytesAreAnswered)
{
    std::string quotient = "select 1", dates = "select sysdate";
    for (int i = 0; i < 500000; ++i) {
        quotient += "/1";
        dates += "+1";
    }
    EXPECT_EQ(b().errorOf(quotient + " from dual").rfind("ORA-03001: unimplemented feature: statement nested too deeply", 0), 0u);
    EXPECT_EQ(b().errorOf(dates + " from dual").rfind("ORA-03001: unimplemented feature: statement nested too deeply", 0), 0u);
    const std::string text(10 * 1024 * 1024, 'x');
    EXPECT_EQ(b().errorOf("select '" + text + "' from dual where"), "ORA-00936: missing expression");
}

// SQLite only: it holds no expression that deep; a clear error, not a wait.
TEST(LimitsOnSqlite, SumsOfAMillionTermsAreAClearError)
{
    Fixture f;
    std::string sum = "select ";
    std::string product = "select ";
    for (int i = 0; i < 1000000; ++i) {
        sum += "1+";
        product += "1*";
    }
    sum += "1 from dual";
    product += "1 from dual";
    EXPECT_EQ(f.errorOf(sum).rfind("ORA-03001: unimplemented feature", 0), 0u) << f.errorOf(sum).substr(0, 200);
    EXPECT_EQ(f.errorOf(product).rfind("ORA-03001: unimplemented feature", 0), 0u);
}

// What no statement of the module comes near, refused alike on both servers: the same
// Oracle error, from the front end, before an engine spends time on it.
TEST_P(Limits, EveryLimitIsTheSameOracleErrorOnBothServers)
{
    std::string binds = "select count(*) n from dual where 1 = :b0";
    for (int i = 1; i <= 65535; ++i)
        binds += " or 1 = :b" + std::to_string(i);
    std::string sum = "select 1", product = "select 1", difference = "select sysdate";
    for (int i = 0; i < 1000000; ++i) {
        sum += "+1";
        product += "*1";
        difference += "-1";
    }
    std::string join = "select count(*) n from dual d0";
    for (int i = 1; i <= 64; ++i)
        join += ", dual d" + std::to_string(i);
    std::string references = "select count(*) n from dual where dummy = 'X'";
    for (int i = 0; i < 65535; ++i)
        references += " and dummy = 'X'";
    const struct
    {
        const char *what;
        std::string sql;
        // Oracle has no single documented limit for these: its errors for a statement past
        // what the server holds (ORA-01745 is what Oracle gives for more than 65,535 binds)
        const char *error;
    } cases[] = {
        {"65,536 distinct binds", binds, "ORA-01745: invalid host/bind variable name"},
        {"bytes that are not UTF-8", "select 'a\xff' x from dual", "ORA-29275: partial multibyte character"},
        {"a cut UTF-8 character", "select 'a\xc3' x from dual", "ORA-29275: partial multibyte character"},
        {"a sum of a million terms", sum + " x from dual", "ORA-03001: unimplemented feature"},
        {"a product of a million terms", product + " x from dual", "ORA-03001: unimplemented feature"},
        {"a date less a million days", difference + " x from dual", "ORA-03001: unimplemented feature"},
        {"a join of 65 tables", join, "ORA-03001: unimplemented feature"},
        {"65,536 references to one column", references, "ORA-03001: unimplemented feature"},
    };
    for (const auto &c : cases) {
        const std::string error = b().errorOf(c.sql);
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.what << ": " << error.substr(0, 300);
    }
}

// Just within the limits: what the front end lets through, both servers run.
TEST_P(Limits, StatementsJustWithinTheLimitsRunOnBothServers)
{
    std::string concat = "select 'a'";
    for (int i = 1; i < 10000; ++i)
        concat += " || 'a'";
    EXPECT_EQ(b().query(concat + " x from dual")[0][0], std::string(10000, 'a'));
    std::string sum = "select 0";
    for (int i = 0; i < 999; ++i)
        sum += " + 1";
    EXPECT_EQ(b().query(sum + " x from dual")[0][0], "999");
    std::string join = "select count(*) n from dual d0";
    for (int i = 1; i < 64; ++i)
        join += ", dual d" + std::to_string(i);
    EXPECT_EQ(b().query(join)[0][0], "1");
}

KORAX_ON_BOTH_BACKENDS(Limits);
