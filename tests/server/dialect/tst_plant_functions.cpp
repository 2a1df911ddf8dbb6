// The built-ins a plant's own SQL uses: characters, calendar, conversions, forms of
// comparison. Expected values are Oracle's, from its SQL reference.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

std::string scalar(Backend &f, const std::string &expression)
{
    return f.query("select " + expression + " v from dual").at(0).at(0);
}

using PlantFunctions = OnBothBackends;

struct Case
{
    std::string expression;
    std::string expected;
};

void expectResults(Backend &b, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        try {
            EXPECT_EQ(scalar(b, c.expression), c.expected) << c.expression;
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.expression << ": " << e.what();
        }
    }
}

void expectErrors(Backend &b, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(b.errorOf(std::string("select ") + c.expression + " v from dual"), c.expected) << c.expression;
}

} // namespace

TEST_P(PlantFunctions, CharacterFunctions)
{
    expectResults(b(), {
        // INITCAP: words part at anything that is not a letter or a digit
        {"initcap('the soap')", "The Soap"},
        {"initcap('FILÉ DE PEITO')", "Filé De Peito"},
        {"initcap('d''ávila-ÇÃO 2kg')", "D'Ávila-Ção 2kg"},
        {"initcap(null)", "<null>"},
        // ASCII: the first character's code in the database character set. For a
        // character past ASCII that is its AL32UTF8 bytes as one number ('á' = C3 A1);
        // uncertain for a plant whose database has another character set.
        {"ascii('L')", "76"},
        {"ascii('Leitura')", "76"},
        {"ascii(' ')", "32"},
        {"ascii('á')", "50081"},
        {"ascii(12)", "49"},
        {"ascii('')", "<null>"},
        // TRANSLATE: characters past the end of the third argument are removed
        {"translate('SQL*Plus User''s Guide', ' */''', '___')", "SQL_Plus_Users_Guide"},
        {"translate('ação-bovina', 'çã-', 'ca')", "acaobovina"},
        {"translate('2KG', '0123456789', '##########')", "#KG"},
        {"translate('abc', 'b', null)", "<null>"},
        {"translate('abc', 'abc', 'x')", "x"},
        {"translate('ab', 'ab', ' ')", " "},
        {"translate('a', 'a', 'b') || translate('bb', 'b', 'x')", "bxx"},
        // TRIM: both sides and blanks unless told
        {"trim('  a b  ')", "a b"},
        {"'[' || trim(leading from '  a  ') || ']'", "[a  ]"},
        {"'[' || trim(trailing from '  a  ') || ']'", "[  a]"},
        {"trim(leading '0' from '00120')", "120"},
        {"trim(trailing '0' from '1200')", "12"},
        {"trim(both 'x' from 'xxaxx')", "a"},
        {"trim('x' from 'xxaxx')", "a"},
        {"trim(leading 0 from 00120)", "120"},
        {"trim('x' from 'xxx')", "<null>"},
        {"trim(null from 'a')", "<null>"},
        {"trim(both from null)", "<null>"},
        {"trim('   ')", "<null>"},
        {"length(trim(' ç '))", "1"},
    });
}

TEST_P(PlantFunctions, CalendarFunctions)
{
    expectResults(b(), {
        // MONTHS_BETWEEN: whole months for the same day or two last days; else 31-day months
        {"round(months_between(to_date('02-02-1995', 'MM-DD-YYYY'), to_date('01-01-1995', 'MM-DD-YYYY')), 8)",
         "1.03225806"},
        {"months_between(to_date('31/03/2026', 'DD/MM/YYYY'), to_date('28/02/2026', 'DD/MM/YYYY'))", "1"},
        {"months_between(to_date('15/01/2026', 'DD/MM/YYYY'), to_date('15/03/2026 18:00', 'DD/MM/YYYY HH24:MI'))",
         "-2"},
        {"round(months_between(to_date('16/01/2026 12:00', 'DD/MM/YYYY HH24:MI'), to_date('15/01/2026', 'DD/MM/YYYY')), 8)",
         ".0483871"},
        {"months_between('15/12/2026', '15/12/2025')", "12"},
        {"months_between(null, sysdate)", "<null>"},
        // NEXT_DAY: the first such weekday after the date, at the same time
        {"next_day(to_date('02/02/2001', 'DD/MM/YYYY'), 'TUESDAY')", "2001-02-06 00:00:00"},
        {"next_day(to_date('20/05/2000', 'DD/MM/YYYY'), 'SATURDAY')", "2000-05-27 00:00:00"},
        {"next_day(to_date('20/05/2000', 'DD/MM/YYYY'), 'Sun')", "2000-05-21 00:00:00"},
        {"next_day(to_date('15/12/2026 18:30', 'DD/MM/YYYY HH24:MI'), 'mon')", "2026-12-21 18:30:00"},
        {"next_day(to_date('15/12/2026', 'DD/MM/YYYY'), 'WEDNESDAYS')", "2026-12-16 00:00:00"},
        {"next_day('15/12/2026', 'FRIDAY')", "2026-12-18 00:00:00"},
        {"next_day(null, 'FRIDAY')", "<null>"},
        {"next_day(sysdate, null)", "<null>"},
    });
}

TEST_P(PlantFunctions, DateModelsOfWeeksQuartersAndDays)
{
    expectResults(b(), {
        // 1 January 2026 is a Thursday: ISO week 1 runs from Monday 29/12/2025
        {"to_char(date '2026-12-15', 'IW')", "51"},
        {"to_char(date '2027-01-01', 'IW IYYY YYYY')", "53 2026 2027"},
        {"to_char(date '2025-12-29', 'IYYY-IW')", "2026-01"},
        {"to_char(date '2026-12-15', 'Q WW')", "4 50"},
        {"to_char(date '2026-01-07', 'WW')", "01"},
        {"to_char(date '2026-01-08', 'WW')", "02"},
        {"to_char(date '2000-01-01', 'J')", "2451545"},
        {"to_char(to_date('15/12/2026 18:30:15', 'DD/MM/YYYY HH24:MI:SS'), 'SSSSS')", "66615"},
        // five digits from midnight on (Oracle's padding here is our reading of its reference)
        {"to_char(date '2026-12-15', 'SSSSS')", "00000"},
        {"to_date('2451545', 'J')", "2000-01-01 00:00:00"},
        {"to_date('15/12/2026 66615', 'DD/MM/YYYY SSSSS')", "2026-12-15 18:30:15"},
        // TRUNC to the ISO week's Monday, the week of the year's first day, the ISO year
        {"trunc(date '2026-12-17', 'IW')", "2026-12-14 00:00:00"},
        {"trunc(to_date('14/12/2026 23:59', 'DD/MM/YYYY HH24:MI'), 'IW')", "2026-12-14 00:00:00"},
        {"trunc(date '2027-01-01', 'IW')", "2026-12-28 00:00:00"},
        {"trunc(date '2026-12-15', 'WW')", "2026-12-10 00:00:00"},
        {"trunc(date '2027-01-02', 'IYYY')", "2025-12-29 00:00:00"},
        {"trunc(date '2026-12-15', 'Q')", "2026-10-01 00:00:00"},
        // W: the weekday the month began on (1 December 2026 is a Tuesday)
        {"trunc(date '2026-12-17', 'W')", "2026-12-15 00:00:00"},
        {"trunc(date '2026-12-14', 'W')", "2026-12-08 00:00:00"},
    });
}

TEST_P(PlantFunctions, CastConvertsAsOracle)
{
    expectResults(b(), {
        {"cast('12.5' as number)", "12.5"},
        {"cast(' 7 ' as number) + 1", "8"},
        {"cast(1234.567 as number(6, 2))", "1234.57"},
        {"cast(-2.5 as integer)", "-3"},
        {"cast(1234.567 as number(*))", "1234.567"},
        {"cast(12 as varchar2(10)) || 'x'", "12x"},
        // a text cut to the length (uncertain: our reading of Oracle's CAST between texts)
        {"cast('abcdef' as varchar2(3))", "abc"},
        {"cast('ab' as char(4)) || '|'", "ab  |"},
        {"cast('abc' as char)", "a"},
        {"cast('15/12/2026' as date)", "2026-12-15 00:00:00"},
        {"cast(date '2026-12-15' as varchar2(10))", "15/12/2026"},
        {"cast(null as number)", "<null>"},
        {"cast(null as date)", "<null>"},
    });
}

TEST_P(PlantFunctions, BadArgumentsGiveOracleErrors)
{
    expectErrors(b(), {
        {"trim('xy' from 'xyz')", "ORA-30001: trim set should have only one character"},
        // a side without FROM: Oracle's code for it is uncertain
        {"trim(leading 'x')", "ORA-00905: missing keyword"},
        {"next_day(sysdate, 'XYZ')", "ORA-01846: not a valid day of the week"},
        {"next_day(sysdate, 'MO')", "ORA-01846: not a valid day of the week"},
        {"next_day(sysdate, 'SEGUNDA')", "ORA-01846: not a valid day of the week"},
        {"months_between(sysdate)", "ORA-00938: not enough arguments for function"},
        {"translate('a', 'b')", "ORA-00938: not enough arguments for function"},
        {"initcap('a', 'b')", "ORA-00939: too many arguments for function"},
        {"months_between('31/02/2026', sysdate)", "ORA-01839: date not valid for month specified"},
        {"to_date('4', 'Q')", "ORA-01820: format code cannot appear in date input format"},
        {"to_date('51 2026', 'IW IYYY')", "ORA-01820: format code cannot appear in date input format"},
        {"to_date('86400', 'SSSSS')", "ORA-01853: seconds in day must be between 0 and 86399"},
        {"to_date('0', 'J')", "ORA-01854: julian date must be between 1 and 5373484"},
        {"trunc(sysdate, 'XX')", "ORA-01899: bad precision specifier"},
        {"to_char(sysdate, 'IW XX')", "ORA-01821: date format not recognized"},
        {"cast(sysdate as number)", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"cast(1 as date)", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"cast('abc' as number)", "ORA-01722: invalid number"},
        {"cast('32/12/2026' as date)", "ORA-01847: day of month must be between 1 and last day of month"},
        {"cast(1 as varchar2)", "ORA-00906: missing left parenthesis"},
        {"cast(1 as frobnitz)", "ORA-00902: invalid datatype"},
        {"cast(1 number)", "ORA-00905: missing keyword"},
        // a number or a date is never cut to the length: ORA-25137 (Oracle's error list, "Data
        // value out of range"; its CAST reference names no code, so the code is uncertain)
        {"cast(12345 as varchar2(3))", "ORA-25137: Data value out of range"},
        {"cast(-12 as varchar2(2))", "ORA-25137: Data value out of range"},
        {"cast(1.5 as char(2))", "ORA-25137: Data value out of range"},
        {"cast(12345 as char)", "ORA-25137: Data value out of range"},
        {"cast(date '2026-12-15' as varchar2(9))", "ORA-25137: Data value out of range"},
    });
    expectResults(b(), {
        {"cast(123 as varchar2(3))", "123"},
        {"cast(-12 as varchar2(3))", "-12"},
        {"cast(12 as char(4)) || '|'", "12  |"},
        {"cast(null as varchar2(1))", "<null>"},
    });
}

TEST_P(PlantFunctions, ToNumberReadsTextByItsModel)
{
    // G and D are the session's group and decimal characters
    expectResults(b(), {
        {"to_number('1,234.56', '9G999D99')", "1234.56"},
        {"to_number('1234.5', '9999D99')", "1234.5"},
        {"to_number('1,234', '9,999')", "1234"},
        {"to_number('.5', '9D9')", ".5"},
        {"to_number('1.234', '9D999')", "1.234"},
        {"to_number('  42 ', '999')", "42"},
        {"to_number('-12', '99')", "-12"},
        {"to_number('12-', '99MI')", "-12"},
        {"to_number('+7', 'S9')", "7"},
        {"to_number('007', 'FM000')", "7"},
        {"to_number(null, '99')", "<null>"},
    });
    expectErrors(b(), {
        {"to_number('12345', '999')", "ORA-01722: invalid number"},
        {"to_number('abc', '999')", "ORA-01722: invalid number"},
        {"to_number('1.5', '99')", "ORA-01722: invalid number"},
        {"to_number('1,5', '9D9')", "ORA-01722: invalid number"},
        {"to_number('1', 'X9')", "ORA-01481: invalid number format model"},
        {"to_number('1', '9D9D9')", "ORA-01481: invalid number format model"},
    });
    b().setNls("DD/MM/YYYY", ",.");
    expectResults(b(), {
        {"to_number('1.234,56', '9G999D99')", "1234.56"},
        {"to_number('1234,5', '9999D9')", "1234.5"},
        {"to_number('1234.5', '9999.9')", "1234.5"},
    });
    expectErrors(b(), {
        {"to_number('1234.5', '9999D9')", "ORA-01722: invalid number"},
        {"to_number('1,234.56', '9G999D99')", "ORA-01722: invalid number"},
    });
}

// The third argument of TO_NUMBER and TO_CHAR names D and G for the call alone (Oracle's SQL
// reference, TO_NUMBER: 'nlsparam' ... NLS_NUMERIC_CHARACTERS = ''dg''), whatever the session's.
TEST_P(PlantFunctions, TheNlsArgumentNamesTheNumericCharacters)
{
    const std::string comma = "'NLS_NUMERIC_CHARACTERS = '',.'''";
    const std::string point = "'nls_numeric_characters=''.,'''";
    for (const char *session : {".,", ",."}) {
        b().setNls("DD/MM/YYYY", session);
        expectResults(b(), {
            {"to_number('1.234,56', '9G999D99', " + comma + ")", "1234.56"},
            {"to_number('1,234.56', '9G999D99', " + point + ")", "1234.56"},
            {"to_number('-0,5', '9D9', " + comma + ")", "-.5"},
            // '.' and ',' in the model stand as written
            {"to_number('1234.5', '9999.9', " + comma + ")", "1234.5"},
            {"to_number('12', '99', null)", "<null>"},
            {"to_char(1234.5, '9G999D99', " + comma + ")", " 1.234,50"},
            {"to_char(1234.5, 'FM9G999D00', " + point + ")", "1,234.50"},
            {"to_char(-0.5, 'FM0D0', " + comma + ")", "-0,5"},
            {"to_char(1234.5, '9999', null)", "<null>"},
        });
        expectErrors(b(), {
            {"to_number('1,234.56', '9G999D99', " + comma + ")", "ORA-01722: invalid number"},
            {"to_number('1,5', '9D9', 'NLS_NUMERIC_CHARACTERS = ''..''')",
             "ORA-12702: invalid NLS parameter string used in SQL function"},
            {"to_number('1,5', '9D9', 'NLS_NUMERIC_CHARACTERS = ''1.''')",
             "ORA-12702: invalid NLS parameter string used in SQL function"},
            {"to_number('1,5', '9D9', 'NLS_NUMERIC_CHARACTERS = '',''')",
             "ORA-12702: invalid NLS parameter string used in SQL function"},
            {"to_char(1, '9D9', 'NLS_NUMERIC_CHARACTERS ,.')",
             "ORA-12702: invalid NLS parameter string used in SQL function"},
        });
    }
    // A parameter that names other settings leaves the session's characters.
    b().setNls("DD/MM/YYYY", ",.");
    expectResults(b(), {{"to_number('1,5', '9D9', 'NLS_CURRENCY = ''R$''')", "1.5"}});
}

// ANY is true when the comparison holds for some value, ALL when it holds for every one;
// a NULL among the values leaves them unknown where the others do not decide.
TEST_P(PlantFunctions, AnyAndAllCompareWithEveryValue)
{
    b().run({"insert into korax_mat.almoxarifado values (1, 'A')", "insert into korax_mat.almoxarifado values (2, 'B')",
             "insert into korax_mat.almoxarifado values (3, 'C')"});
    const std::string codes = "(select codigo_almoxarifado from korax_mat.almoxarifado where ";
    struct Where { std::string condition; const char *names; };
    const Where cases[] = {
        {"2 = any (1, 2, 3)", "A B C"},
        {"5 = any (1, 2, 3)", ""},
        {"5 > all (1, 2, 3)", "A B C"},
        {"3 > all (1, 2, 3)", ""},
        {"2 <> all (1, 3)", "A B C"},
        {"2 = some (1, 2)", "A B C"},
        {"5 > all (1, null)", ""},
        {"not (5 > all (1, null))", ""},
        {"5 > any (1, null)", "A B C"},
        {"nome = any ('B', 'C')", "B C"},
        {"codigo_almoxarifado = any " + codes + "nome <> 'B')", "A C"},
        {"codigo_almoxarifado > all " + codes + "nome < 'C')", "C"},
        {"codigo_almoxarifado != all " + codes + "nome < 'C')", "C"},
        {"codigo_almoxarifado < any " + codes + "nome > 'A')", "A B"},
        // no rows: ALL is true and ANY false
        {"codigo_almoxarifado > all " + codes + "nome = 'Z')", "A B C"},
        {"codigo_almoxarifado = any " + codes + "nome = 'Z')", ""},
        {"not (codigo_almoxarifado = any " + codes + "nome = 'Z'))", "A B C"},
        // a NULL row: unknown unless another row decides
        {"5 > all (select decode(nome, 'A', null, codigo_almoxarifado) from korax_mat.almoxarifado)", ""},
        {"not (5 > all (select decode(nome, 'A', null, codigo_almoxarifado) from korax_mat.almoxarifado))", ""},
        {"2 > all (select decode(nome, 'A', null, codigo_almoxarifado) from korax_mat.almoxarifado)", ""},
        {"not (2 > all (select decode(nome, 'A', null, codigo_almoxarifado) from korax_mat.almoxarifado))", "A B C"},
        {"3 = any (select decode(nome, 'A', null, codigo_almoxarifado) from korax_mat.almoxarifado)", "A B C"},
        // correlated
        {"a.codigo_almoxarifado >= all (select b.codigo_almoxarifado from korax_mat.almoxarifado b)", "C"},
    };
    for (const Where &c : cases) {
        try {
            std::string names;
            for (const auto &row : b().query("select a.nome from korax_mat.almoxarifado a where " + c.condition
                                             + " order by a.nome"))
                names += (names.empty() ? "" : " ") + row.at(0);
            EXPECT_EQ(names, c.names) << c.condition;
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.condition << ": " << e.what();
        }
    }
    EXPECT_EQ(b().errorOf("select 1 from dual where 1 = any (1, 2"), "ORA-00907: missing right parenthesis");
    // a subquery of two columns for one value
    EXPECT_EQ(b().errorOf("select 1 from dual where 1 = any (select 1, 2 from dual)"), "ORA-00913: too many values");
    EXPECT_EQ(b().errorOf("select 1 from dual where 1 > all (select 1, 2 from dual)"), "ORA-00913: too many values");
    EXPECT_EQ(b().errorOf("select 1 from dual where (1, 2) = any (select 1 from dual)"), "ORA-00947: not enough values");
}

TEST_P(PlantFunctions, SysDualIsDual)
{
    EXPECT_EQ(b().query("select dummy from sys.dual").at(0).at(0), "X");
    EXPECT_EQ(b().query("select count(*) from SYS.DUAL d where d.dummy = 'X'").at(0).at(0), "1");
}

KORAX_ON_BOTH_BACKENDS(PlantFunctions);
