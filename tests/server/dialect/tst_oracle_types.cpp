// How Oracle's types meet in expressions: CHAR against text, text functions that end
// empty. Each case with the value Oracle gives or the error it raises, on each back end.
#include "backend.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

struct Case
{
    const char *sql;
    TextBinds binds;
    const char *result;  // the one value of the one row, or the error text
};

std::string outcome(Backend &f, const Case &c)
{
    try {
        const Rows rows = f.query(c.sql, c.binds);
        if (rows.size() != 1 || rows[0].size() != 1)
            return "(" + std::to_string(rows.size()) + " rows)";
        return rows[0][0];
    } catch (const korax::server::Error &e) {
        return e.what();
    }
}

void expectOutcomes(Backend &f, const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(outcome(f, c), c.result) << c.sql;
}

using OracleTypes = OnBothBackends;

} // namespace

// Oracle compares blank-padded when both sides are CHAR, text literals or USER, and
// nonpadded as soon as one side is VARCHAR2 (the result of || or RTRIM, a bind).
TEST_P(OracleTypes, CharComparesBlankPaddedOnlyWithCharAndLiterals)
{
    b().run({"insert into korax_pcp.inventario_contagem values (11, 1, 'M')",
             "insert into korax_pcp.inventario_contagem values (11, 2, 'M')",
             "insert into korax_pcp.inventario_contagem values (11, 3, 'A')"});
    const std::string count = "select count(*) from korax_pcp.inventario_contagem where ";
    struct Where
    {
        const char *condition;
        TextBinds binds;
        const char *count;
    };
    const Where cases[] = {
        {"leitura = 'M '", {}, "2"},
        {"leitura = 'M'", {}, "2"},
        {"'M   ' = leitura", {}, "2"},
        {"leitura <> 'M '", {}, "1"},
        {"leitura in ('M ', 'X')", {}, "2"},
        {"leitura not in ('M  ')", {}, "1"},
        {"leitura = (select 'M ' from dual)", {}, "2"},
        // VARCHAR2 on one side: the blanks count
        {"leitura = rtrim('M ') || ' '", {}, "0"},
        {"leitura || ' ' = 'M '", {}, "2"},
        // A text bind is VARCHAR2 as the module binds it (Oracle's answer assumes the
        // client binds text as VARCHAR2, not as CHAR).
        {"leitura = :p", {{"p", "M "}}, "0"},
        {"leitura = :p", {{"p", "M"}}, "2"},
    };
    for (const Where &w : cases)
        expectOutcomes(b(), {{(count + w.condition).c_str(), w.binds, w.count}});
    // USER is CHAR too
    const std::string user = "user = '" + b().user() + "  '";
    expectOutcomes(b(), {{(count + user).c_str(), {}, "3"}});
}

// '' is NULL in Oracle: trimming a text down to nothing gives NULL.
TEST_P(OracleTypes, TrimmingToNothingGivesNull)
{
    expectOutcomes(b(), {
        {"select nvl(trim('   '), 'vazio') from dual", {}, "vazio"},
        {"select nvl(ltrim('   '), 'vazio') from dual", {}, "vazio"},
        {"select nvl(rtrim('   '), 'vazio') from dual", {}, "vazio"},
        {"select nvl(ltrim('xxx', 'x'), 'vazio') from dual", {}, "vazio"},
        {"select nvl(trim(:p), 'vazio') from dual", {{"p", "  "}}, "vazio"},
        {"select count(*) from dual where trim(' ') is null", {}, "1"},
        {"select '[' || trim('  a b  ') || ']' from dual", {}, "[a b]"},
        {"select '[' || ltrim('  a ') || ']' from dual", {}, "[a ]"},
        {"select '[' || rtrim('  a ') || ']' from dual", {}, "[  a]"},
        {"select rtrim('12.500', '0') from dual", {}, "12.5"},
        {"select ltrim('0012', '0') + 1 from dual", {}, "13"},
        {"select trim(null) from dual", {}, "<null>"},
        {"select trim('a', 'b') from dual", {}, "ORA-00939: too many arguments for function"},
    });
}

KORAX_ON_BOTH_BACKENDS(OracleTypes);
