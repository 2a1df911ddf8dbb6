// NUMBER is decimal on Oracle: sums, products and comparisons of the plant's weights come out
// as decimal arithmetic gives them, and TO_CHAR writes every significant digit. Each case with
// the value Oracle gives, on each back end.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

using DecimalNumbers = OnBothBackends;

// Boxes of the weights given, in kilograms to the gram, one product.
void boxes(Backend &b, const std::vector<const char *> &weights)
{
    std::vector<std::string> inserts;
    int id = 0;
    for (const char *w : weights) {
        ++id;
        inserts.push_back("insert into korax_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso)"
                          " values (" + std::to_string(id) + ", 7, " + std::to_string(1000 + id) + ", " + w + ")");
    }
    b.run(inserts);
}

} // namespace

TEST_P(DecimalNumbers, ArithmeticAndComparisonsAreDecimal)
{
    expectOutcomes(b(), {
        {"select case when 0.1 + 0.2 = 0.3 then 'equal' else 'different' end from dual", {}, "equal"},
        {"select case when 1.1 * 3 = 3.3 then 'equal' else 'different' end from dual", {}, "equal"},
        {"select 0.3 - 0.1 - 0.2 from dual", {}, "0"},
        {"select 0.0000000001 from dual", {}, "1e-10"},
        {"select 1234567.123456 from dual", {}, "1234567.123456"},
        {"select round(2.675, 2) from dual", {}, "2.68"},
        {"select trunc(1.005 * 1000) from dual", {}, "1005"},
        {"select round(-2.675, 2) from dual", {}, "-2.68"},  // half away from zero
        {"select trunc(-2.675, 2) from dual", {}, "-2.67"},
        {"select round(1234.5678, -2) from dual", {}, "1200"},
        {"select mod(10.5, 3) from dual", {}, "1.5"},
        {"select mod(-7.2, 2) from dual", {}, "-1.2"},
        {"select case when 4.35 * 100 = 435 then 'equal' else 'different' end from dual", {}, "equal"},
        {"select case when 1 - 0.9 = 0.1 then 'equal' else 'different' end from dual", {}, "equal"},
        {"select 3 * (1 / 3) from dual", {}, "1"},
        {"select 9007199254740993 + 1 from dual", {}, "9007199254740994"},
    });
}

// TO_CHAR without a model writes the value "exactly long enough to hold its significant digits".
TEST_P(DecimalNumbers, ToCharWritesEveryDigit)
{
    expectOutcomes(b(), {
        {"select to_char(123456789012345678 + 1) from dual", {}, "123456789012345679"},
        // 18 digits: past the 17 a double holds
        {"select to_char(123456789.123456789) from dual", {}, "123456789.123456789"},
        {"select to_char(0.1 + 0.2) from dual", {}, ".3"},
        {"select to_char(1/8) from dual", {}, ".125"},
        {"select to_char(1234) from dual", {}, "1234"},
        {"select to_char(-2.5) from dual", {}, "-2.5"},
    });
}

TEST_P(DecimalNumbers, SumsOfWeightsAreExact)
{
    boxes(b(), {"10.01", "10.01", "10.01", "10.01", "10.01", "10.01", "10.01", "10.01", "10.01", "10.01", "14.7",
                "0.1", "0.2"});
    expectOutcomes(b(), {
        {"select case when sum(peso) = 115.1 then 'equal' else 'different' end from korax_pcp.lote_entrada", {},
         "equal"},
        {"select sum(peso) - round(sum(peso), 2) from korax_pcp.lote_entrada", {}, "0"},
        {"select count(*) from korax_pcp.lote_entrada where peso * 3 = 44.1", {}, "1"},
        {"select count(*) from korax_pcp.lote_entrada where peso * 3 = 30.03", {}, "10"},
        {"select to_char(sum(peso)) from korax_pcp.lote_entrada where peso < 1", {}, ".3"},
        {"select avg(peso) from korax_pcp.lote_entrada where peso = 10.01", {}, "10.01"},
        {"select avg(peso) from korax_pcp.lote_entrada where peso < 1", {}, ".15"},
        {"select count(*) from (select sum(peso) over (order by id_lote_entrada) s from korax_pcp.lote_entrada)"
         " where s = 115.1 or s = 100.1 or s = 114.8", {}, "3"},
        {"select max(peso) - min(peso) from korax_pcp.lote_entrada", {}, "14.6"},
    });
}

// NUMBER keeps 38 significant digits (Oracle's SQL reference: "up to 38 significant digits"), far
// more than a double's 17: a statement's literals, arithmetic, rounding, comparisons and totals
// keep every one of them, and TO_CHAR writes them all. The client's field of such a value is a
// double (its nearest).
TEST_P(DecimalNumbers, ThirtyDigitsSurviveAStatement)
{
    expectOutcomes(b(), {
        {"select to_char(1234567890123456789012345 + 1) from dual", {}, "1234567890123456789012346"},
        {"select to_char(1 - 1234567890123456789012345) from dual", {}, "-1234567890123456789012344"},
        {"select to_char(123456789012345678901234567890 * 10) from dual", {}, "1234567890123456789012345678900"},
        {"select to_char(123456789012345678901234567890 / 10) from dual", {}, "12345678901234567890123456789"},
        {"select to_char(1234567890.12345678901234567890 - 1234567890) from dual", {}, ".1234567890123456789"},
        {"select to_char(-(12345678901234567890.123456789)) from dual", {}, "-12345678901234567890.123456789"},
        {"select to_char(0.000000000000000000001234567890123) from dual", {}, ".000000000000000000001234567890123"},
        {"select to_char(round(1.23456789012345678901234567895, 28)) from dual", {}, "1.234567890123456789012345679"},
        {"select to_char(trunc(1.23456789012345678901234567895, 28)) from dual", {}, "1.2345678901234567890123456789"},
        {"select to_char(round(-12345678901234567890.5)) from dual", {}, "-12345678901234567891"},
        {"select to_char(abs(-1234567890123456789012345.5)) from dual", {}, "1234567890123456789012345.5"},
        {"select to_char(mod(12345678901234567890123456789, 10)) from dual", {}, "9"},
        {"select to_char(to_number('123456789.123456789')) from dual", {}, "123456789.123456789"},
        {"select 'x' || 123456789.123456789 from dual", {}, "x123456789.123456789"},
        {"select to_char(123456789.123456789, 'FM999999999.999999999') from dual", {}, "123456789.123456789"},
        {"select to_char(12345678901234567890.5, 'FM99999999999999999999') from dual", {}, "12345678901234567891"},
        // the client's number is a double, the nearest to the exact value
        {"select 1234567890123456789012345 + 1 from dual", {}, "1.23456789012346e+24"},
    });
}

// Comparisons of such values see every digit: values equal in their first 17 digits are not equal.
TEST_P(DecimalNumbers, ComparisonsSeeEveryDigit)
{
    expectOutcomes(b(), {
        {"select case when 1234567890123456789012345 + 1 > 1234567890123456789012345 then 'maior' else 'não' end"
         " from dual", {}, "maior"},
        {"select case when 1234567890123456789012345 + 1 = 1234567890123456789012346 then 'igual' else 'não' end"
         " from dual", {}, "igual"},
        {"select case when 123456789.123456789 < 123456789.12345679 then 'menor' else 'não' end from dual", {},
         "menor"},
        {"select case when 123456789.123456789 <> 123456789.1234567891 then 'diferente' else 'igual' end from dual",
         {}, "diferente"},
        {"select case when 123456789.1234567891 between 123456789.123456789 and 123456789.1234567892"
         " then 'dentro' else 'fora' end from dual", {}, "dentro"},
        {"select case when 123456789.1234567893 not between 123456789.123456789 and 123456789.1234567892"
         " then 'fora' else 'dentro' end from dual", {}, "fora"},
        {"select case when 12345678901234567890.5 in (12345678901234567890 + 0.5, 1) then 'está' else 'não' end"
         " from dual", {}, "está"},
        {"select case when 12345678901234567890.5 in (12345678901234567890.4, 1) then 'está' else 'não' end"
         " from dual", {}, "não"},
        {"select count(*) from dual where 0.1234567890123456789 * 10 >= 1.234567890123456789", {}, "1"},
        {"select count(*) from dual where 0.1234567890123456789 * 10 > 1.234567890123456789", {}, "0"},
        {"select count(*) from dual where 1 / 3 < 0.33333333333333333334", {}, "1"},
        {"select to_char(greatest(123456789.123456789, 123456789.12345679, 5)) from dual", {}, "123456789.12345679"},
        {"select to_char(least(1234567890123456789012345 + 1, 1234567890123456789012345, 1e24)) from dual", {},
         "1000000000000000000000000"},
        {"select to_char(least(12345678901234567890.5, 12345678901234567890.25)) from dual", {}, "12345678901234567890.25"},
        // a table's weight against a long value
        {"select count(*) from korax_pcp.lote_entrada where peso < 1.00000000000000000001", {}, "0"},
    });
}

// SUM and AVG keep every digit of what they total, and equal totals group together.
TEST_P(DecimalNumbers, TotalsKeepEveryDigit)
{
    const std::string two = "(select 123456789012345678.5 v from dual union all select 0.25 from dual)";
    const std::string sum = "select to_char(sum(v)) from " + two;
    const std::string avg = "select to_char(avg(v)) from (select 123456789012345678.5 v from dual"
                            " union all select 0.5 from dual)";
    const std::string less = "select to_char(sum(v) - 123456789012345678) from " + two;
    expectOutcomes(b(), {
        {sum.c_str(), {}, "123456789012345678.75"},
        {avg.c_str(), {}, "61728394506172839.5"},
        {less.c_str(), {}, ".75"},
        {"select count(*) from (select v from (select 1234567890123456789012345 + 1 v from dual"
         " union all select 1234567890123456789012346 from dual) group by v)", {}, "1"},
        {"select count(distinct v) from (select 12345678901234567890.5 v from dual"
         " union all select 12345678901234567890 + 0.5 from dual union all select 12345678901234567890.25 from dual)",
         {}, "2"},
    });
}

// A quotient and an average keep NUMBER's 38 significant digits (Oracle's SQL reference: "up to
// 38 significant digits"). Oracle may keep one or two digits more where its base-100 digits
// allow, so where that is uncertain the expected text is the 38-digit value, rounded half away
// from zero, whose digits Oracle's agree with; a ROUND to fewer digits is Oracle's answer exactly.
TEST_P(DecimalNumbers, QuotientsAndAveragesKeepThirtyEightDigits)
{
    const std::string three = "(select 1 v from dual union all select 1 from dual union all select 2 from dual"
                              " union all select null from dual)";
    const std::string avg = "select to_char(avg(v)) from " + three;
    const std::string avgDistinct = "select to_char(avg(distinct v)) from " + three;
    const std::string avgOver = "select to_char(max(a)) from (select avg(v) over () a from " + three + ")";
    const std::string avgNone = "select nvl(to_char(avg(v)), 'nulo') from " + three + " where v > 5";
    expectOutcomes(b(), {
        {"select to_char(10/3) from dual", {}, "3.3333333333333333333333333333333333333"},
        {"select to_char(2/3) from dual", {}, ".66666666666666666666666666666666666667"},
        {"select to_char(100/7) from dual", {}, "14.285714285714285714285714285714285714"},
        {"select to_char(1234567890123456789/7) from dual", {}, "176366841446208112.71428571428571428571"},
        // a quotient just below a power of ten keeps its magnitude's digits
        {"select to_char(99999999999999999999999999999999999999 / 1e38) from dual", {},
         ".99999999999999999999999999999999999999"},
        {"select to_char(round(10/3, 36)) from dual", {}, "3.333333333333333333333333333333333333"},
        {"select to_char(round(1e-20 / 3 * 1e20, 36)) from dual", {}, ".333333333333333333333333333333333333"},
        {"select to_char(-1 / 8) from dual", {}, "-.125"},
        {"select to_char(0 / 7) from dual", {}, "0"},
        {"select 1 / 0 from dual", {}, "ORA-01476: divisor is equal to zero"},
        {avg.c_str(), {}, "1.3333333333333333333333333333333333333"},
        {avgDistinct.c_str(), {}, "1.5"},
        {avgOver.c_str(), {}, "1.3333333333333333333333333333333333333"},
        {avgNone.c_str(), {}, "nulo"},
        {"select to_char(avg(:p) / 3) from dual", {{"p", "2.5"}}, ".83333333333333333333333333333333333333"},
    });
}

// SIGN, CEIL, FLOOR and EXP of a value of more digits than a double keeps.
TEST_P(DecimalNumbers, SignCeilFloorAndExpOfLongValues)
{
    expectOutcomes(b(), {
        {"select sign(-1234567890123456789012345) from dual", {}, "-1"},
        {"select sign(0.1234567890123456789012345) from dual", {}, "1"},
        {"select sign(123456789.123456789 - 123456789.123456789) from dual", {}, "0"},
        {"select to_char(ceil(12345678901234567890.5)) from dual", {}, "12345678901234567891"},
        {"select to_char(ceil(-12345678901234567890.5)) from dual", {}, "-12345678901234567890"},
        {"select to_char(floor(-12345678901234567890.5)) from dual", {}, "-12345678901234567891"},
        {"select to_char(floor(123456789.123456789)) from dual", {}, "123456789"},
        {"select to_char(ceil(1234567890123456789012345)) from dual", {}, "1234567890123456789012345"},
        {"select ceil(2.5) from dual", {}, "3"},
        {"select floor(-2.5) from dual", {}, "-3"},
        {"select ceil(7) from dual", {}, "7"},
        {"select to_char(round(exp(1.00000000000000000001), 10)) from dual", {}, "2.7182818285"},
        {"select nvl(to_char(sign(null)), 'nulo') from dual", {}, "nulo"},
        {"select nvl(to_char(floor(null)), 'nulo') from dual", {}, "nulo"},
        {"select nvl(to_char(exp(null)), 'nulo') from dual", {}, "nulo"},
    });
}

// NUMBER holds values below 1.0e126 in magnitude: Oracle's SQL reference, "If you specify an
// arithmetic expression whose value has an absolute value greater than or equal to 1.0 x 10^126,
// then Oracle returns an error" (ORA-01426).
TEST_P(DecimalNumbers, PastNumbersRangeIsAnOverflow)
{
    const std::string overflow = "ORA-01426: numeric overflow";
    expectOutcomes(b(), {
        {"select 1e126 from dual", {}, overflow.c_str()},
        {"select -1e126 from dual", {}, overflow.c_str()},
        {"select 9e125 + 9e125 from dual", {}, overflow.c_str()},
        {"select -9e125 - 9e125 from dual", {}, overflow.c_str()},
        {"select 1e100 * 1e100 from dual", {}, overflow.c_str()},
        {"select 1e125 / 0.01 from dual", {}, overflow.c_str()},
        // inside an expression too, not only as the statement's value
        {"select to_char(1e125 / 0.01) from dual", {}, overflow.c_str()},
        {"select sign(-1e125 / 0.01) from dual", {}, overflow.c_str()},
        {"select sum(v) from (select 9e125 v from dual union all select 9e125 from dual)", {}, overflow.c_str()},
        // just below the end
        {"select to_char(9.99e125 / 1e125) from dual", {}, "9.99"},
    });
}

// A NUMBER(12,3) column keeps weights to the gram: Oracle rounds a value of more decimals to the
// column's scale when it is written.
TEST_P(DecimalNumbers, AWeightColumnKeepsItsScale)
{
    boxes(b(), {"1.23456", "2.0005"});
    expectOutcomes(b(), {
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 1", {}, "1.235"},
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 2", {}, "2.001"},
    });
}

// A value of more digits than a double keeps goes into a table as a number: rounded to a
// NUMBER(p, s) column's scale, and into a NUMBER without limits as a number the next statement
// compares as one.
TEST_P(DecimalNumbers, AColumnReceivesAValueOfManyDigitsAsANumber)
{
    boxes(b(), {"123456789.123456789"});
    b().run({"insert into korax.korax_session (name, n_value) values ('n', 1234567890123456789012345 + 1)"});
    b().run({"update korax_pcp.lote_entrada set peso = peso + 0.0000000000001 where id_lote_entrada = 1"});
    expectOutcomes(b(), {
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 1", {}, "123456789.123"},
        {"select count(*) from korax.korax_session where n_value < 2e24 and n_value > 1e24", {}, "1"},
        {"select count(*) from korax.korax_session where n_value * 2 < 3e24", {}, "1"},
        // the embedded server's tables keep doubles: 17 digits of it
        {"select to_char(n_value) from korax.korax_session", {}, "1234567890123456789012346", false},
    });
    // a NUMBER without limits still holds only NUMBER's range: nothing is written past it
    EXPECT_EQ(b().errorOf("insert into korax.korax_session (name, n_value) values ('big', 1e100 * 1e100)"),
              "ORA-01426: numeric overflow");
    EXPECT_EQ(b().errorOf("update korax.korax_session set n_value = n_value * 1e102"), "ORA-01426: numeric overflow");
    EXPECT_EQ(b().query("select count(*) from korax.korax_session where name = 'big' or n_value > 2e24").at(0).at(0),
              "0");
}

// A number bind is a number whatever the session's numeric characters: they rule only text
// written from a number or read as one.
TEST_P(DecimalNumbers, NumberBindsStayNumbersUnderTheSessionsNumericCharacters)
{
    b().setNls("DD/MM/YYYY", ",.");
    expectOutcomes(b(), {
        {"select :p * 2 from dual", {{"p", "2.5"}}, "5"},
        {"select case when :p > 1 then 'more' else 'less' end from dual", {{"p", "2.5"}}, "more"},
        {"select nvl(:p, 0) from dual", {{"p", "2.5"}}, "2.5"},
        {"select 'x' || :p from dual", {{"p", "2.5"}}, "x2,5"},
        {"select to_char(:p) from dual", {{"p", "-0.25"}}, "-,25"},
        {"select :p + 1 from dual", {{"p", "41"}}, "42"},
        // text meeting a number bind is read as a number (the embedded server compares them
        // as values of different types)
        {"select count(*) from dual where upper('12,5') = :p", {{"p", "12.5"}}, "1", false},
        {"select count(*) from dual where upper('12,5') = :p", {{"p", "12.25"}}, "0"},
        // a text bind is still read with the session's decimal character
        {"select :p * 2 from dual", {{"p", "2,5"}}, "5"},
        {"select :p * 2 from dual", {{"p", "2.5x"}}, "ORA-01722: invalid number"},
    });
}

// The same statement run with a number, then text, then a number again in one place.
TEST_P(DecimalNumbers, APlaceTakesWhatEachRunBinds)
{
    b().setNls("DD/MM/YYYY", ",.");
    const char *sql = "select 'x' || :p from dual";
    EXPECT_EQ(b().query(sql, {{"p", "2.5"}})[0][0], "x2,5");
    EXPECT_EQ(b().query(sql, {{"p", "abc"}})[0][0], "xabc");
    EXPECT_EQ(b().query(sql, {{"p", "0.5"}})[0][0], "x,5");
}

KORAX_ON_BOTH_BACKENDS(DecimalNumbers);
