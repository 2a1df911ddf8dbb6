// Arguments outside a function's domain, models a conversion does not know, branches of a
// set operation of different types and values of the wrong type for a session table's
// column: the error Oracle raises (its error messages reference and the SQL reference's
// pages of each function), or Oracle's value, alike on each back end.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {
using ArgumentDomains = OnBothBackends;
} // namespace

// SQRT: n >= 0; LN: n > 0; LOG(n2, n1): n2 positive other than 1, n1 positive; POWER(n2, n1):
// a negative n2 takes only an integer n1. ORA-01428 names the argument refused. Which
// argument POWER and LOG name when both could be meant is not in Oracle's documentation: we
// name the one the rule above refuses.
TEST_P(ArgumentDomains, MathFunctionsRefuseArgumentsOutsideTheirDomain)
{
    expectOutcomes(b(), {
        {"select sqrt(-1) from dual", {}, "ORA-01428: argument '-1' is out of range"},
        {"select sqrt(-25) from dual", {}, "ORA-01428: argument '-25' is out of range"},
        {"select sqrt(0) from dual", {}, "0"},
        {"select sqrt(16) from dual", {}, "4"},
        {"select sqrt(null) from dual", {}, "<null>"},
        {"select ln(0) from dual", {}, "ORA-01428: argument '0' is out of range"},
        {"select ln(-1) from dual", {}, "ORA-01428: argument '-1' is out of range"},
        {"select ln(1) from dual", {}, "0"},
        {"select log(10, 0) from dual", {}, "ORA-01428: argument '0' is out of range"},
        {"select log(10, -5) from dual", {}, "ORA-01428: argument '-5' is out of range"},
        {"select log(1, 10) from dual", {}, "ORA-01428: argument '1' is out of range"},
        {"select log(0, 10) from dual", {}, "ORA-01428: argument '0' is out of range"},
        {"select log(10, 100) from dual", {}, "2"},
        {"select log(2, null) from dual", {}, "<null>"},
        {"select power(-1, 0.5) from dual", {}, "ORA-01428: argument '-1' is out of range"},
        {"select power(-8, 1/3) from dual", {}, "ORA-01428: argument '-8' is out of range"},
        {"select power(-2, 3) from dual", {}, "-8"},
        {"select power(2, -1) from dual", {}, ".5"},
        {"select power(4, 0.5) from dual", {}, "2"},
        // Reading a number's text where the argument is text stays as it was.
        {"select sqrt('9') from dual", {}, "3"},
        {"select sqrt(:n) from dual", {{"n", "-4"}}, "ORA-01428: argument '-4' is out of range"},
        {"select log(10, n) from (select 1000 n from dual)", {}, "3"},
    });
}

// CHR(n): the character of n; a negative n has none. Oracle's answer for a negative n is not
// in its documentation: ORA-01428 as for the other functions' arguments out of range.
// ROUND(n, integer) with a huge integer: Oracle's documentation gives no limit for the places;
// rounding at more places than a NUMBER holds leaves n as it is (taken as Oracle's answer).
TEST_P(ArgumentDomains, CharactersAndPlacesPastTheirRange)
{
    expectOutcomes(b(), {
        {"select chr(-1) from dual", {}, "ORA-01428: argument '-1' is out of range"},
        {"select chr(65) from dual", {}, "A"},
        {"select chr(65.9) from dual", {}, "A"},
        {"select chr(null) from dual", {}, "<null>"},
        {"select round(1, 1e10) from dual", {}, "1"},
        {"select round(1.5, -1e10) from dual", {}, "0"},
        {"select trunc(1.5, 1e10) from dual", {}, "1.5"},
        {"select round(1.25, 1) from dual", {}, "1.3"},
        {"select instr('banana', 'a', 1, -1) from dual", {}, "ORA-01428: argument '-1' is out of range"},
    });
}

// TO_CHAR's number models: the elements the server writes (FM, 9, 0, '.', ',', D, G); a model
// of other letters is ORA-01481. A date model of no known element is ORA-01821.
TEST_P(ArgumentDomains, ModelsOfNoKnownElementsAreRefused)
{
    expectOutcomes(b(), {
        {"select to_char(1, 'XYZ') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1, '99A') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1, 'HELLO') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1234.5, 'FM9G990D00') from dual", {}, "1,234.50"},
        {"select to_char(5, 'fm00') from dual", {}, "05"},
        {"select to_char(date '2026-03-04', 'XYZ') from dual", {}, "ORA-01821: date format not recognized"},
        {"select to_date('04/03/2026', 'XX/MM/YYYY') from dual", {}, "ORA-01821: date format not recognized"},
        // the quarter is a known element that reading a date cannot take
        {"select to_date('1/03/2026', 'Q/MM/YYYY') from dual", {},
         "ORA-01820: format code cannot appear in date input format"},
        {"select to_char(date '2026-03-04', 'DD/MM/YYYY') from dual", {}, "04/03/2026"},
    });
}

// The sign of TO_CHAR's number models: S first or last, MI and PR last (Oracle's SQL reference,
// Format Models: the number format elements table and the "Results of Number Conversions"
// examples, which give the two '9999999999S' rows and the '99.99' one). Widths where the
// reference shows no example follow its element text: one place per digit and one for the sign,
// PR one more for its brackets, FM trims the blanks; the widths of the '#' rows of a signed
// model and the '+' of a value that rounds to zero are our reading, uncertain. A NULL model is no omitted one: the answer is NULL.
TEST_P(ArgumentDomains, NumberModelsPlaceTheSign)
{
    expectOutcomes(b(), {
        {"select to_char(-1234567890, '9999999999S') from dual", {}, "1234567890-"},
        {"select to_char(1234567890, '9999999999S') from dual", {}, "1234567890+"},
        {"select to_char(-0.2, '99.99') from dual", {}, "  -.20"},
        {"select to_char(12, 'S9999') from dual", {}, "  +12"},
        {"select to_char(-12, 's9999') from dual", {}, "  -12"},
        {"select to_char(-5, '999S') from dual", {}, "  5-"},
        {"select to_char(-12, '9999MI') from dual", {}, "  12-"},
        {"select to_char(12, '9999MI') from dual", {}, "  12 "},
        {"select to_char(-1234.5, '9G999D99MI') from dual", {}, "1,234.50-"},
        {"select to_char(-87, '999PR') from dual", {}, " <87>"},
        {"select to_char(87, '999pr') from dual", {}, "  87 "},
        {"select to_char(-0.2, 'S99.99') from dual", {}, "  -.20"},
        {"select to_char(-12, 'FM9999MI') from dual", {}, "12-"},
        {"select to_char(12, 'FM9999MI') from dual", {}, "12"},
        {"select to_char(12, 'FMS99') from dual", {}, "+12"},
        {"select to_char(87, 'FM999PR') from dual", {}, "87"},
        {"select to_char(-87, 'FM999PR') from dual", {}, "<87>"},
        {"select to_char(-0.001, 'S9.99') from dual", {}, " +.00"},
        {"select to_char(12345, '999S') from dual", {}, "####"},
        {"select to_char(-12345, '999PR') from dual", {}, "#####"},
        {"select to_char(1, '9S9') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1, 'MI99') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1, 'S99S') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1, 'PR99') from dual", {}, "ORA-01481: invalid number format model"},
        {"select to_char(1, null) from dual", {}, "<null>"},
        {"select to_char(1.5, null) from dual", {}, "<null>"},
        {"select to_char(-1, cast(null as varchar2(9))) from dual", {}, "<null>"},
    });
}

// FM drops the fraction's trailing zeros that stand in '9' places and keeps those in '0' places
// (Oracle's "Results of Number Conversions" examples give the two 'FM999.009' rows). A zero
// whose digits all drop keeps its '0' before the point ('0.'), and the other rows follow the
// element text; those are our reading, uncertain.
TEST_P(ArgumentDomains, FillModeDropsTrailingFractionZeros)
{
    expectOutcomes(b(), {
        {"select to_char(123.45, 'FM999.009') from dual", {}, "123.45"},
        {"select to_char(123, 'FM999.009') from dual", {}, "123.00"},
        {"select to_char(123.456, 'FM999.009') from dual", {}, "123.456"},
        {"select to_char(1.5, 'FM9.99') from dual", {}, "1.5"},
        {"select to_char(2, 'FM9.99') from dual", {}, "2."},
        {"select to_char(0, 'FM99.99') from dual", {}, "0."},
        {"select to_char(0.5, 'FM99.99') from dual", {}, ".5"},
        {"select to_char(-0.2, 'FM99.99') from dual", {}, "-.2"},
        {"select to_char(1234.5, 'FM9G999D99') from dual", {}, "1,234.5"},
        {"select to_char(-1.5, 'FM9.99MI') from dual", {}, "1.5-"},
        {"select to_char(1.5, '9.99') from dual", {}, " 1.50"},
    });
}

// $, V, EEEE and the models of one element, RN, X and TM (Oracle's number format elements
// table; the three 'EEEE' rows are its "Results of Number Conversions" examples):
// $ just before the digits, V the value times ten to the number of 9s after it, RN Roman
// numerals of 1 to 3999 in fifteen places (lower case for rn), X hexadecimal of a whole value
// with a leading blank unless 0 or FM comes first, TM and TM9 the number's shortest text, TME
// that in scientific notation.
// Where the table gives no example (the '#' widths, the minus before the $, '0XXX' writing
// zeros in every place) the rows follow our reading of its text, uncertain.
TEST_P(ArgumentDomains, DollarScaleRomanHexAndTextMinimumModels)
{
    const char *const bad = "ORA-01481: invalid number format model";
    expectOutcomes(b(), {
        {"select to_char(123.45, '$999.99') from dual", {}, " $123.45"},
        {"select to_char(123.45, 'FM$999.99') from dual", {}, "$123.45"},
        {"select to_char(-123.45, '$999.99') from dual", {}, "-$123.45"},
        {"select to_char(1234.5, '$9,999.00MI') from dual", {}, "$1,234.50 "},
        {"select to_char(12.345, '99V99') from dual", {}, " 1235"},
        {"select to_char(-1.5, '9V9') from dual", {}, "-15"},
        {"select to_char(0.05, '9V99') from dual", {}, "   5"},
        {"select to_char(1999, 'RN') from dual", {}, "        MCMXCIX"},
        {"select to_char(1999, 'rn') from dual", {}, "        mcmxcix"},
        {"select to_char(14, 'FMRN') from dual", {}, "XIV"},
        {"select to_char(4000, 'RN') from dual", {}, "###############"},
        {"select to_char(255, 'XX') from dual", {}, " FF"},
        {"select to_char(255, 'xxx') from dual", {}, "  ff"},
        {"select to_char(255, '0XXX') from dual", {}, "00FF"},
        {"select to_char(255, 'FMXXXX') from dual", {}, "FF"},
        {"select to_char(254.6, 'XX') from dual", {}, " FF"},
        {"select to_char(256, 'XX') from dual", {}, "###"},
        {"select to_char(123.45, 'TM') from dual", {}, "123.45"},
        {"select to_char(-0.5, 'TM9') from dual", {}, "-.5"},
        {"select to_char(123.456, '9.9EEEE') from dual", {}, " 1.2E+02"},
        {"select to_char(1e123, '9.9EEEE') from dual", {}, " 1.0E+123"},
        {"select to_char(123.456, 'FM9.9EEEE') from dual", {}, "1.2E+02"},
        {"select to_char(-0.000123, '9.99EEEE') from dual", {}, "-1.23E-04"},
        {"select to_char(9.96, '9.9EEEE') from dual", {}, " 1.0E+01"},
        {"select to_char(0, '9.9EEEE') from dual", {}, " 0.0E+00"},
        {"select to_char(1234, 'TME') from dual", {}, "1.234E+03"},
        {"select to_char(-0.05, 'TME') from dual", {}, "-5E-02"},
        {"select to_char(1, '9,9EEEE') from dual", {}, bad},
        {"select to_char(1, 'RN9') from dual", {}, bad},
        {"select to_char(1, 'XXS') from dual", {}, bad},
        {"select to_char(1, '9V9.9') from dual", {}, bad},
        {"select to_char(1, '$$99') from dual", {}, bad},
    });
}

// UNION, INTERSECT and MINUS convert no column of one branch to another's type: ORA-01790.
// NULL takes the type of the column it meets.
TEST_P(ArgumentDomains, SetOperationsWantTheSameTypeInEachColumn)
{
    const char *differ = "ORA-01790: expression must have same datatype as corresponding expression";
    expectOutcomes(b(), {
        {"select 1 from dual union select 'a' from dual", {}, differ},
        {"select 'a' from dual union all select 1 from dual", {}, differ},
        {"select 1 from dual intersect select 'a' from dual", {}, differ},
        {"select 1 from dual minus select 'a' from dual", {}, differ},
        {"select sysdate from dual union select 1 from dual", {}, differ},
        {"select 1 from dual union select sysdate from dual", {}, differ},
        {"select 'x', 1 from dual union select 'y', 'z' from dual", {}, differ},
        {"select codigo_almoxarifado from korax_mat.almoxarifado union select nome from korax_mat.almoxarifado",
         {}, differ},
        {"select 1 from dual union select 1 from dual union select 'a' from dual", {}, differ},
        {"select count(*) from (select 1 from dual union select 2 from dual)", {}, "2"},
        {"select count(*) from (select null from dual union select 'a' from dual)", {}, "2"},
        {"select count(*) from (select 1 from dual union select null from dual)", {}, "2"},
        {"select count(*) from (select sysdate from dual union select sysdate + 1 from dual)", {}, "2"},
    });
}

// KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO's CHAVE is an INTEGER, as CONTABILIZACAO_PENDENTE's.
TEST_P(ArgumentDomains, TheInconsistencyKeyIsANumberOnEachServer)
{
    expectOutcomes(b(), {
        {"insert into korax_fis.inconsistencia_contabilizacao (codigo_empresa, chave) values (1, 'k')", {},
         "ORA-01722: invalid number"},
    });
    b().run({"insert into korax_fis.inconsistencia_contabilizacao (codigo_empresa, chave) values (1, '42')"});
    EXPECT_EQ(rowsTextOf(b(), "select chave + 1 from korax_fis.inconsistencia_contabilizacao"), "43");
}

KORAX_ON_BOTH_BACKENDS(ArgumentDomains);
