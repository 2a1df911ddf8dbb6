// How Oracle's types meet in expressions: CHAR against text, text functions that end
// empty, DATEs against numbers, binds typed by their values. Each case with the value
// Oracle gives or the error it raises, on each back end.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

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
        EXPECT_EQ(outcomeOf(b(), count + w.condition, w.binds), w.count) << w.condition;
    // USER is CHAR too
    const std::string user = "user = '" + b().user() + "  '";
    EXPECT_EQ(outcomeOf(b(), count + user), "3") << user;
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

// A DATE moves by a number of days and two DATEs differ by days; anything else that
// mixes a DATE with a number Oracle refuses when it reads the statement. The texts are
// those of Oracle 19c (23ai words ORA-00932 differently); which type ORA-00932 says it
// expected when the number stands first is not documented (taken as the first operand's).
TEST_P(OracleTypes, DatesMeetNumbersOnlyByAddingDays)
{
    const char *expectedNumber = "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    const char *expectedDate = "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    expectOutcomes(b(), {
        {"select date '2024-01-01' + date '2024-01-02' from dual", {}, "ORA-00975: date + date not allowed"},
        {"select date '2024-01-01' - 1 + sysdate from dual", {}, "ORA-00975: date + date not allowed"},
        {"select date '2024-01-01' * 2 from dual", {}, expectedNumber},
        {"select 2 / sysdate from dual", {}, expectedNumber},
        {"select 1 - sysdate from dual", {}, expectedNumber},
        {"select sum(sysdate) from dual", {}, expectedNumber},
        {"select count(*) from dual where sysdate > 5", {}, expectedDate},
        {"select count(*) from dual where 5 < sysdate", {}, expectedNumber},
        {"select count(*) from dual where sysdate between 1 and 2", {}, expectedDate},
        {"select count(*) from dual where sysdate in (1, 2)", {}, expectedDate},
        {"select count(*) from dual where (sysdate + 1) - 1 > 0", {}, expectedDate},
        // what Oracle allows
        {"select 1 + date '2024-01-01' - date '2024-01-01' from dual", {}, "1"},
        {"select date '2024-01-02' - date '2024-01-01' + 1 from dual", {}, "2"},
        {"select to_char(1 + date '2024-01-01', 'YYYY-MM-DD') from dual", {}, "2024-01-02"},
        {"select count(*) from dual where date '2024-01-01' < '02/01/2024'", {}, "1"},
    });
}

// Text where a number is wanted is read as one, and a number where text is wanted is
// written as text.
TEST_P(OracleTypes, AggregatesAndConversionsReadTheirArgumentsAsOracleDoes)
{
    expectOutcomes(b(), {
        {"select sum('a') from dual", {}, "ORA-01722: invalid number"},
        {"select avg('x') from dual", {}, "ORA-01722: invalid number"},
        {"select sum('2') + avg(' 4 ') from dual", {}, "6"},
        {"select sum(:p) from dual", {{"p", "2.5x"}}, "ORA-01722: invalid number"},
        {"select to_char(to_date(20240105, 'YYYYMMDD'), 'YYYY-MM-DD') from dual", {}, "2024-01-05"},
        {"select to_char(to_date(20240105 + 1, 'YYYYMMDD'), 'DD/MM/YYYY') from dual", {}, "06/01/2024"},
        {"select to_char(to_date(2024, 'YYYY'), 'YYYY') from dual", {}, "2024"},
        {"select to_date(20241305, 'YYYYMMDD') from dual", {}, "ORA-01843: not a valid month"},
    });
}

// A bind holding a DATE is a DATE in the statement: it moves by days, reads as NLS text
// and refuses what a DATE refuses.
TEST_P(OracleTypes, ADateBindIsADate)
{
    const TextBinds date{{"d", "DATE '2024-01-01'"}};
    expectOutcomes(b(), {
        {"select :d + 1 from dual", date, "2024-01-02 00:00:00"},
        {"select to_char(:d + 1, 'YYYY-MM-DD') from dual", date, "2024-01-02"},
        {"select to_char(:D - 0.5, 'YYYY-MM-DD HH24:MI') from dual", date, "2023-12-31 12:00"},
        {"select :d - date '2023-12-31' from dual", date, "1"},
        {"select 'x' || :d from dual", date, "x01/01/2024"},
        {"select count(*) from dual where :d = date '2024-01-01'", date, "1"},
        {"select count(*) from dual where :d between date '2023-12-31' and date '2024-01-02'", date, "1"},
        {"select to_char(trunc(:d + 0.75), 'YYYY-MM-DD HH24:MI') from dual", date, "2024-01-01 00:00"},
        {"select :d + :d from dual", date, "ORA-00975: date + date not allowed"},
        {"select :d * 2 from dual", date, "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        // the same statement with a number is a number
        {"select :d + 1 from dual", {{"d", "41"}}, "42"},
    });
}

KORAX_ON_BOTH_BACKENDS(OracleTypes);
