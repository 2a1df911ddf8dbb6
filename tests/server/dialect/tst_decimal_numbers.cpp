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
        // 18 digits: past the 15 a REAL holds on the embedded server
        {"select to_char(123456789.123456789) from dual", {}, "123456789.123456789", false},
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
