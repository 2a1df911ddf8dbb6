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

// Oracle keeps a CHAR(n) value blank-padded to n and compares it with a text literal or
// another CHAR blank-padded: the shorter side takes blanks up to the longer one's length.
// So a literal shorter than the column meets the value it starts, one of n characters or
// more meets it only when equal without trailing blanks, and a longer one never does.
TEST_P(OracleTypes, CharColumnMeetsLiteralsOfEveryLengthBlankPadded)
{
    b().run({"insert into korax_pcp.embalagem values (1, 'AB')", "insert into korax_pcp.embalagem values (2, 'ABC')",
             "insert into korax_pcp.embalagem values (4, 'A  ')", "insert into korax_pcp.embalagem values (8, null)",
             "insert into korax_pcp.embalagem values (16, 'ÉÇÃ')",
             "insert into korax_pcp.inventario_contagem values (11, 1, 'M')",
             "insert into korax_pcp.inventario_contagem values (11, 2, 'A')"});
    // the codes are powers of two: their sum names the rows found
    const std::string codes = "select nvl(sum(codigo), 0) from korax_pcp.embalagem where ";
    expectOutcomes(b(), {
        {codes + "sigla = 'AB'", {}, "1"},
        {codes + "sigla = 'AB '", {}, "1"},
        {codes + "sigla = 'A'", {}, "4"},
        {codes + "sigla = 'ABC'", {}, "2"},
        {codes + "'ABC   ' = sigla", {}, "2"},
        {codes + "sigla = 'ABCD'", {}, "0"},
        {codes + "sigla = 'ÉÇÃ'", {}, "16"},
        {codes + "sigla = 'ÉÇ'", {}, "0"},
        // NULL is neither equal nor different
        {codes + "sigla <> 'ABC'", {}, "21"},
        {codes + "not (sigla = 'ABC')", {}, "21"},
        {codes + "sigla <> 'ABCD'", {}, "23"},
        {codes + "sigla in ('ABC', 'XYZ')", {}, "2"},
        {codes + "sigla in ('ABC', 'AB')", {}, "3"},
        {codes + "sigla not in ('ABC', 'ÉÇÃ')", {}, "5"},
        {codes + "sigla not in ('ABC', 'A')", {}, "17"},
        // CHAR(1) beside a literal of two letters, or of one and blanks
        {"select count(*) from korax_pcp.inventario_contagem where leitura = 'MA'", {}, "0"},
        {"select count(*) from korax_pcp.inventario_contagem where leitura <> 'MA'", {}, "2"},
        {"select count(*) from korax_pcp.inventario_contagem where leitura in ('M  ', 'A')", {}, "2"},
    });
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
        // TRIM's own syntax takes a character only before FROM: after its text Oracle's reader
        // wants the closing parenthesis
        {"select trim('a', 'b') from dual", {}, "ORA-00907: missing right parenthesis"},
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

// A number bind meets a DATE as a number literal does: a DATE less a number is a DATE, a
// number less a DATE or compared with one is ORA-00932.
TEST_P(OracleTypes, ANumberBindMeetsADateAsANumber)
{
    const TextBinds five{{"n", "5"}};
    expectOutcomes(b(), {
        {"select :n - date '2024-01-01' from dual", five, "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"select (:n) - sysdate from dual", five, "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"select to_char(date '2024-01-10' - :n, 'YYYY-MM-DD') from dual", five, "2024-01-05"},
        {"select to_char(:n + date '2024-01-01', 'YYYY-MM-DD') from dual", five, "2024-01-06"},
        {"select to_char(date '2024-01-01' + :n, 'YYYY-MM-DD') from dual", five, "2024-01-06"},
        {"select :n - 1 from dual", five, "4"},
        // still a DATE when one is bound: the statement is translated again for it
        {"select :n - date '2024-01-01' from dual", {{"n", "DATE '2024-01-06'"}}, "5"},
        // where a DATE is wanted a number bind is refused, a text bind read in the NLS format
        {"select count(*) from dual where :n > sysdate", five, "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select count(*) from dual where date '2024-01-01' between :n and sysdate", five,
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select decode(sysdate, :n, 'y', 'n') from dual", five, "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select nvl(to_date(null), :n) from dual", five, "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"select count(*) from dual where :n < date '2024-01-02'", {{"n", "01/01/2024"}}, "1"},
        {"select count(*) from dual where :n < date '2024-01-02'", {{"n", ""}}, "0"},
        {"select to_char(greatest(date '2024-01-01', :n), 'YYYY-MM-DD') from dual", {{"n", "05/01/2024"}}, "2024-01-05"},
    });
}

// DECODE compares its expression and every search as the first search's type and returns
// every result as the first result's (Oracle's SQL reference, "DECODE": "Oracle
// automatically converts expr and each search value to the data type of the first search
// value before comparing. Oracle automatically converts the return value to the same data
// type as the first result."; a numeric first search converts the others to a number).
TEST_P(OracleTypes, DecodeComparesAsTheFirstSearchAndReturnsAsTheFirstResult)
{
    const char *numberGotDate = "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    const char *dateGotNumber = "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    expectOutcomes(b(), {
        // a number search: the text is read as a number
        {"select decode('01', 1, 'one', 'other') from dual", {}, "one"},
        {"select decode('1', 1, 'one', 'other') from dual", {}, "one"},
        {"select decode(' 2 ', 1, 'one', 2, 'two', 'other') from dual", {}, "two"},
        {"select decode('a', 1, 'one', 'other') from dual", {}, "ORA-01722: invalid number"},
        {"select decode(2, 1, 'one', '2', 'two', 'other') from dual", {}, "two"},
        // a text search: the number is written as text, '1' is not '01'
        {"select decode(1, '01', 'one', 'other') from dual", {}, "other"},
        {"select decode(1, '1', 'one', 'other') from dual", {}, "one"},
        {"select decode(1.5, '1.5', 'y', 'n') from dual", {}, "y"},
        {"select decode(1, 'a', 'y', 'n') from dual", {}, "n"},
        // the default is no search
        {"select decode(:p, 1, 'y', 'n') from dual", {{"p", "1"}}, "y"},
        {"select decode(:p, 1, 'y', 'n') from dual", {{"p", " 1"}}, "y"},
        {"select decode(1, :p, 'y', 'n') from dual", {{"p", "1"}}, "y"},
        // a DATE search reads text in the NLS format; a text search writes the DATE in it
        {"select decode('01/01/2024', date '2024-01-01', 'y', 'n') from dual", {}, "y"},
        {"select decode(date '2024-01-01', '01/01/2024', 'y', 'n') from dual", {}, "y"},
        {"select decode(sysdate, 1, 'y', 'n') from dual", {}, numberGotDate},
        {"select decode(1, sysdate, 'y', 'n') from dual", {}, dateGotNumber},
        // NULL matches NULL, whatever the first search is
        {"select decode(null, 1, 'one', null, 'null', 'other') from dual", {}, "null"},
        {"select decode(to_number(null), null, 'null', 'other') from dual", {}, "null"},
        // the results as the first one's type
        {"select decode(2, 1, 'one', 2) from dual", {}, "2"},
        {"select decode(2, 1, 10, '2.5') from dual", {}, "2.5"},
        {"select decode(2, 1, 10, '2.5') + 1 from dual", {}, "3.5"},
        {"select decode(2, 1, 10, 'x') from dual", {}, "ORA-01722: invalid number"},
        {"select decode(1, 1, 'a', 2, 'b', 3) || 'x' from dual", {}, "ax"},
        {"select decode(3, 1, 'a', 2, 'b', 3) || 'x' from dual", {}, "3x"},
        {"select decode(1, 1, sysdate, 5) from dual", {}, dateGotNumber},
        {"select decode(1, 1, 5, sysdate) from dual", {}, numberGotDate},
        {"select to_char(decode(2, 1, sysdate, '05/01/2024'), 'YYYY-MM-DD') from dual", {}, "2024-01-05"},
    });
}

// GREATEST and LEAST compare as their first value's type and return it (Oracle's SQL
// reference, "GREATEST": "Oracle Database uses the first expr to determine the return
// type. If the first expr is numeric, then Oracle determines the argument with the highest
// numeric precedence, implicitly converts the remaining arguments to that data type before
// the comparison ... If the first expr is not numeric, then each expr after the first is
// implicitly converted to the data type of the first expr"); text compares binary.
TEST_P(OracleTypes, GreatestAndLeastCompareAsTheirFirstValue)
{
    const char *dateGotNumber = "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    expectOutcomes(b(), {
        {"select greatest('10', 9) from dual", {}, "9"},
        {"select greatest(9, '10') from dual", {}, "10"},
        {"select greatest(9, '10') + 1 from dual", {}, "11"},
        {"select least('10', 9) from dual", {}, "10"},
        {"select least(9, '10') from dual", {}, "9"},
        {"select greatest(2, '5', 12, 3) from dual", {}, "12"},
        {"select greatest(2, 'A', 12) from dual", {}, "ORA-01722: invalid number"},
        {"select greatest('A', 6, 7, 5000, 'E') from dual", {}, "E"},
        {"select least('b', 'a', 10) from dual", {}, "10"},
        {"select greatest('HARRY', 'HARRIOT', 'HAROLD') from dual", {}, "HARRY"},
        {"select greatest('a', 'B') from dual", {}, "a"},
        {"select to_char(greatest(date '2024-01-01', '02/01/2024'), 'YYYY-MM-DD') from dual", {}, "2024-01-02"},
        {"select to_char(least(date '2024-01-01', '02/01/2024'), 'YYYY-MM-DD') from dual", {}, "2024-01-01"},
        {"select greatest(sysdate, 5) from dual", {}, dateGotNumber},
        {"select greatest(1, null, 3) from dual", {}, "<null>"},
        {"select least(null, 1) from dual", {}, "<null>"},
        {"select greatest('10', null) from dual", {}, "<null>"},
    });
}

// NVL returns expr2 as expr1's type: text when expr1 is text, a number when it is a number
// (Oracle's SQL reference, "NVL"); NVL2 returns expr3 as expr2's type ("NVL2"). A DATE and a
// number do not convert into each other (ORA-00932).
TEST_P(OracleTypes, NvlAndNvl2ReturnTheDecidingValuesType)
{
    const char *numberGotDate = "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    const char *dateGotNumber = "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    expectOutcomes(b(), {
        {"select nvl(to_char(null), 5) || 'x' from dual", {}, "5x"},
        {"select nvl(to_char(null), 1.5) from dual", {}, "1.5"},
        {"select nvl(to_number(null), '5') + 1 from dual", {}, "6"},
        {"select nvl(to_number(null), 'a') from dual", {}, "ORA-01722: invalid number"},
        {"select to_char(nvl(to_date(null), '05/01/2024'), 'YYYY-MM-DD') from dual", {}, "2024-01-05"},
        {"select nvl(to_char(null), date '2024-01-05') from dual", {}, "05/01/2024"},
        {"select nvl(1, sysdate) from dual", {}, numberGotDate},
        {"select nvl(sysdate, 1) from dual", {}, dateGotNumber},
        {"select nvl(null, 5) from dual", {}, "5"},
        {"select nvl2(1, 'a', 5) || 'x' from dual", {}, "ax"},
        {"select nvl2(null, 'a', 5) || 'x' from dual", {}, "5x"},
        {"select nvl2(null, 1, '2') + 1 from dual", {}, "3"},
        {"select nvl2(null, 1, 'a') from dual", {}, "ORA-01722: invalid number"},
        {"select nvl2(1, 1, sysdate) from dual", {}, numberGotDate},
        {"select nvl2(1, sysdate, 1) from dual", {}, dateGotNumber},
        {"select nvl2(null, null, 3) from dual", {}, "3"},
    });
}

// A table's columns have their declared types in expressions: a NUMBER column is a number
// where a DATE or text meets it, as a number literal is.
TEST_P(OracleTypes, ColumnsHaveTheirDeclaredTypes)
{
    b().run({"insert into korax_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, data_etiqueta) "
             "values (1, 20240105, 12.5, date '2024-01-01')",
             "insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao) values (1, 10, '9')"});
    const char *numberGotDate = "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    const char *dateGotNumber = "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    const std::string lote = " from korax_pcp.lote_entrada";
    const std::string produto = " from korax_ven.produto";
    expectOutcomes(b(), {
        // TO_DATE of a number column reads its text
        {("select to_char(to_date(numero_caixa, 'YYYYMMDD'), 'YYYY-MM-DD')" + lote).c_str(), {}, "2024-01-05"},
        // a number less a DATE, a DATE negated or compared with a number
        {("select peso - data_etiqueta" + lote).c_str(), {}, numberGotDate},
        {("select -data_etiqueta" + lote).c_str(), {}, numberGotDate},
        {"select -sysdate from dual", {}, numberGotDate},
        {("select count(*)" + lote + " where peso > data_etiqueta").c_str(), {}, numberGotDate},
        {("select count(*)" + lote + " where data_etiqueta < numero_caixa").c_str(), {}, dateGotNumber},
        {("select data_etiqueta * peso" + lote).c_str(), {}, numberGotDate},
        {("select to_char(data_etiqueta - peso, 'YYYY-MM-DD HH24:MI')" + lote).c_str(), {}, "2023-12-19 12:00"},
        {("select to_char(peso + data_etiqueta, 'YYYY-MM-DD HH24:MI')" + lote).c_str(), {}, "2024-01-13 12:00"},
        // text meeting a number column is read as a number
        {("select count(*)" + lote + " where numero_caixa = '20240105'").c_str(), {}, "1"},
        {("select count(*)" + lote + " where peso = ' 12.50 '").c_str(), {}, "1"},
        {("select count(*)" + lote + " where numero_caixa = 'abc'").c_str(), {}, "ORA-01722: invalid number"},
        // the conversions of DECODE, GREATEST, NVL, CASE and COALESCE see the column's type
        {("select decode(numero_caixa, '20240105', 'y', 'n')" + lote).c_str(), {}, "y"},
        {("select decode(descricao, 9, 'y', 'n')" + produto).c_str(), {}, "y"},
        {("select greatest(descricao, codigo_produto)" + produto).c_str(), {}, "9"},
        {("select greatest(codigo_produto, descricao)" + produto).c_str(), {}, "10"},
        {("select nvl(peso, sysdate)" + lote).c_str(), {}, numberGotDate},
        {("select nvl(data_etiqueta, peso)" + lote).c_str(), {}, dateGotNumber},
        {("select case when 1 = 1 then peso else 'x' end" + lote).c_str(), {},
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {("select coalesce(descricao, codigo_produto)" + produto).c_str(), {},
         "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
        {("select case numero_caixa when 20240105 then 'y' end" + lote).c_str(), {}, "y"},
        // through an inline view and a scalar subquery
        {("select v.p - v.d from (select peso p, data_etiqueta d" + lote + ") v").c_str(), {}, numberGotDate},
        {("select (select max(peso)" + lote + ") - sysdate from dual").c_str(), {}, numberGotDate},
    });
}

KORAX_ON_BOTH_BACKENDS(OracleTypes);
