// Statements whose result on Oracle a plant's data depends on: each with the value
// Oracle gives or the error it raises, on each back end.
#include "backend.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

using Binds = TextBinds;

using OracleSemantics = OnBothBackends;

} // namespace

// Text in arithmetic converts as a whole or not at all: ' 12 ' sheds its blanks and gives 12 + 1 =
// 13, while '12abc' fails instead of lending its leading 12. A bind follows the same rule, so :p
// fails with "12abc" and gives 42 with "41".
TEST_P(OracleSemantics, NumbersFromTextTakeTheWholeTextAndZeroDivisorsFail)
{
    // Division keeps its fraction (7/2 is 3.5), a null divisor gives null and not the zero error,
    // and mod(7, 0) gives back the 7. The slash binds tighter than ||, so 'X' || 1/0 must fail on
    // the division before there is anything to join.
    expectOutcomes(b(), {
        {"select 'a' + 1 from dual", {}, "ORA-01722: invalid number"},
        {"select '12abc' + 0 from dual", {}, "ORA-01722: invalid number"},
        {"select '2,5' * 2 from dual", {}, "ORA-01722: invalid number"},
        {"select ' 12 ' + 1 from dual", {}, "13"},
        {"select '2.5' * 2 from dual", {}, "5"},
        {"select -'3' from dual", {}, "-3"},
        {"select :p + 1 from dual", {{"p", "12abc"}}, "ORA-01722: invalid number"},
        {"select :p + 1 from dual", {{"p", "41"}}, "42"},
        {"select case when 1 = '1' then 'yes' else 'no' end from dual", {}, "yes"},
        {"select case when 'abc' = 1 then 'yes' else 'no' end from dual", {}, "ORA-01722: invalid number"},
        {"select 1/0 from dual", {}, "ORA-01476: divisor is equal to zero"},
        {"select 'X' || 1/0 from dual", {}, "ORA-01476: divisor is equal to zero"},
        {"select 7/2 from dual", {}, "3.5"},
        {"select 1/null from dual", {}, "<null>"},
        {"select to_number('12abc') from dual", {}, "ORA-01722: invalid number"},
        {"select mod(7, 0) from dual", {}, "7"},
    });
}

// If 1/0 gave NULL, 'X' || NULL would be plain 'X' and a believable row would be stored. The test
// therefore checks both the error and the table after it.
TEST_P(OracleSemantics, DivisionByZeroWritesNothing)
{
    EXPECT_EQ(b().errorOf("insert into korax_mat.almoxarifado values (1, 'X' || 1/0)"),
              "ORA-01476: divisor is equal to zero");
    // The count is read as text from the first column of the first row; "0" shows that the failed
    // insert left nothing behind.
    EXPECT_EQ(b().query("select count(*) from korax_mat.almoxarifado")[0][0], "0");
}

TEST_P(OracleSemantics, NumericCharactersOfTheSessionRuleTextConversions)
{
    // The second argument holds the decimal character first and the group separator second. With
    // ",." the text '2,5' is a number and '2.5' is not, the reverse of what the first test
    // expects.
    b().setNls("DD/MM/YYYY", ",.");
    // D and G in a model stand for the session's characters, so 1234.5 becomes 1.234,50, while a
    // comma and point written in the model stay as they are and give 1,234.50. Text functions see
    // the number already written out: 12.75 becomes 12,75, and its third character onwards is
    // ",75". A fraction below one is written without its leading zero, hence "-,25".
    expectOutcomes(b(), {
        {"select to_number('2,5') * 2 from dual", {}, "5"},
        {"select '2,5' * 2 from dual", {}, "5"},
        {"select to_number('2.5') from dual", {}, "ORA-01722: invalid number"},
        {"select to_char(1234.5, 'FM9G990D00') from dual", {}, "1.234,50"},
        {"select to_char(1234.5, 'FM9,990.00') from dual", {}, "1,234.50"},
        // A number written as text without a model takes the session's decimal character.
        {"select 'x' || 2.5 from dual", {}, "x2,5"},
        {"select to_char(-0.25) from dual", {}, "-,25"},
        {"select to_char(1234) from dual", {}, "1234"},
        {"select substr(12.75, 3) from dual", {}, ",75"},
    });
    // The characters change while the same back end is in use, and two statements from above are
    // repeated word for word. 'x' || 2.5 gave x2,5 and must now give x2.5, so an answer or
    // conversion kept from the earlier setting would show here.
    b().setNls("DD/MM/YYYY", ".,");
    expectOutcomes(b(), {
        {"select to_char(1234.5, 'FM9G990D00') from dual", {}, "1,234.50"},
        {"select to_number('2.5') * 2 from dual", {}, "5"},
        {"select 'x' || 2.5 from dual", {}, "x2.5"},
    });
}

// NVL and IS NULL make the rule visible: a bound "", a written '' and an empty q'[]' must each
// count as NULL, or the fallback 'x' would not appear.
TEST_P(OracleSemantics, EmptyTextIsNullBoundOrWritten)
{
    expectOutcomes(b(), {
        {"select nvl(:p, 'x') from dual", {{"p", ""}}, "x"},
        {"select case when :p is null then 'null' else 'value' end from dual", {{"p", ""}}, "null"},
        {"select nvl('', 'x') from dual", {}, "x"},
        {"select nvl(q'[]', 'x') from dual", {}, "x"},
    });
    // No value is passed for :nome, and the row is expected to fail as one with a NULL name. The
    // message must give schema, table and column in upper case, each in its own quotes.
    EXPECT_EQ(b().errorOf("insert into korax_mat.almoxarifado values (1, :nome)"),
              "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")");
}

// A q-quoted text ends only where its closing delimiter is followed at once by a quote. In
// q'{a}b}' the first brace is followed by b, so it belongs to the text and the result is a}b.
TEST_P(OracleSemantics, TextComparesAndSearchesAsOnOracle)
{
    // INSTR counts from 1 and in characters, not bytes: the second 'ção' of 'ação ação' is at 7,
    // where UTF-8 bytes would give 9. A negative start searches back from the end, so the third
    // 'a' of 'banana' from there is at 2. Overlapping matches count, which puts the second 'ana'
    // from the end at 2 as well. A start of 0 finds nothing, but an occurrence of 0 is an error.
    expectOutcomes(b(), {
        {"select case when 'a ' = 'a' then 'equal' else 'different' end from dual", {}, "equal"},
        {"select q'[it's]' from dual", {}, "it's"},
        {"select q'{a}b}' from dual", {}, "a}b"},
        {"select Q'!x'y!' from dual", {}, "x'y"},
        {"select q'[open from dual", {}, "ORA-01756: quoted string not properly terminated"},
        {"select instr('banana', 'an') from dual", {}, "2"},
        {"select instr('banana', 'an', 3) from dual", {}, "4"},
        {"select instr('banana', 'an', 1, 2) from dual", {}, "4"},
        {"select instr('banana', 'an', 1, 3) from dual", {}, "0"},
        {"select instr('banana', 'a', -1) from dual", {}, "6"},
        {"select instr('banana', 'a', -1, 3) from dual", {}, "2"},
        {"select instr('banana', 'ana', -1, 2) from dual", {}, "2"},
        {"select instr('banana', 'a', 0) from dual", {}, "0"},
        {"select instr('ação ação', 'ção', 2) from dual", {}, "2"},
        {"select instr('ação ação', 'ção', -1) from dual", {}, "7"},
        {"select instr('banana', 'a', 1, 0) from dual", {}, "ORA-01428: argument '0' is out of range"},
        {"select instr('banana', null) from dual", {}, "<null>"},
    });
}

// A scalar subquery without rows gives NULL, and one with several rows must fail, not hand back
// the first. Unquoted names are folded to upper case, so "NOME" finds the column nome and "Nome"
// does not.
TEST_P(OracleSemantics, ScalarSubqueriesGiveOneRowAndQuotedNamesKeepTheirCase)
{
    // Two rows are enough for the subquery that finds too many, and for the correlated EXISTS:
    // only code 1 has a higher code beside it, so that count is 1.
    b().run({"insert into korax_mat.almoxarifado values (1, 'A')", "insert into korax_mat.almoxarifado values (2, 'B')"});
    expectOutcomes(b(), {
        {"select (select nome from korax_mat.almoxarifado where codigo_almoxarifado = 2) from dual", {}, "B"},
        {"select (select nome from korax_mat.almoxarifado where codigo_almoxarifado = 3) from dual", {}, "<null>"},
        {"select (select nome from korax_mat.almoxarifado) from dual", {},
         "ORA-01427: single-row subquery returns more than one row"},
        {"select count(*) from korax_mat.almoxarifado a where exists (select 1 from korax_mat.almoxarifado b "
         "where b.codigo_almoxarifado > a.codigo_almoxarifado)", {}, "1"},
        {"select \"NOME\" from korax_mat.almoxarifado where codigo_almoxarifado = 1", {}, "A"},
        {"select \"Nome\" from korax_mat.almoxarifado where codigo_almoxarifado = 1", {},
         "ORA-00904: \"Nome\": invalid identifier"},
        {"select \"Valor\" from (select 5 \"Valor\" from dual)", {}, "5"},
        {"select \"VALOR\" from (select 5 \"Valor\" from dual)", {}, "ORA-00904: \"VALOR\": invalid identifier"},
    });
}

// The cases separate two errors. A plain column selected beside an aggregate without GROUP BY is
// ORA-00937, even when the aggregate stands only in HAVING or ORDER BY; an ungrouped column in a
// query that has GROUP BY is ORA-00979, and so is ordering a lone count(*) by a column.
TEST_P(OracleSemantics, GroupedQueriesSelectOnlyWhatIsGrouped)
{
    // 'A' occurs once and 'B' twice, so HAVING count(*) > 1 or a code above 1 leaves the single
    // group B, and the cases that use them have one row to compare.
    b().run({"insert into korax_mat.almoxarifado values (1, 'A')", "insert into korax_mat.almoxarifado values (2, 'B')",
             "insert into korax_mat.almoxarifado values (3, 'B')"});
    // A grouped column is the same column with or without its table alias, so a.nome || '!' is
    // valid under group by nome. SUM with OVER () is no grouping aggregate and needs no GROUP BY.
    // In the query grouped by lower(nome), ORDER BY nome must mean the alias, since the column
    // itself is not grouped.
    expectOutcomes(b(), {
        {"select nome, codigo_almoxarifado from korax_mat.almoxarifado group by nome", {},
         "ORA-00979: not a GROUP BY expression"},
        {"select nome, count(*) from korax_mat.almoxarifado", {}, "ORA-00937: not a single-group group function"},
        {"select count(*) from korax_mat.almoxarifado a group by a.nome having count(*) > 1", {}, "2"},
        {"select a.nome || '!' from korax_mat.almoxarifado a where codigo_almoxarifado > 1 group by nome", {}, "B!"},
        {"select lower(nome) from korax_mat.almoxarifado where codigo_almoxarifado > 1 group by lower(nome)", {},
         "b"},
        {"select max(codigo_almoxarifado) - min(codigo_almoxarifado) from korax_mat.almoxarifado", {}, "2"},
        {"select count(*) from (select nome, count(*) n from korax_mat.almoxarifado group by nome)", {}, "2"},
        {"select sum(codigo_almoxarifado) over () from korax_mat.almoxarifado where codigo_almoxarifado = 1", {},
         "1"},
        {"select nome from korax_mat.almoxarifado a where codigo_almoxarifado = "
         "(select max(codigo_almoxarifado) from korax_mat.almoxarifado b where b.nome = a.nome) "
         "and codigo_almoxarifado = 1", {}, "A"},
        // HAVING and ORDER BY obey the grouping too; ORDER BY may name an item by its alias.
        {"select nome from korax_mat.almoxarifado group by nome having codigo_almoxarifado > 1", {},
         "ORA-00979: not a GROUP BY expression"},
        {"select nome from korax_mat.almoxarifado group by nome order by codigo_almoxarifado", {},
         "ORA-00979: not a GROUP BY expression"},
        {"select count(*) from korax_mat.almoxarifado order by nome", {}, "ORA-00979: not a GROUP BY expression"},
        {"select nome from korax_mat.almoxarifado having count(*) > 1", {},
         "ORA-00937: not a single-group group function"},
        {"select nome from korax_mat.almoxarifado order by count(*)", {},
         "ORA-00937: not a single-group group function"},
        {"select nome from korax_mat.almoxarifado group by nome having count(*) > 1 order by count(*) desc", {},
         "B"},
        {"select nome n from korax_mat.almoxarifado where codigo_almoxarifado > 1 group by nome order by n desc", {},
         "B"},
        {"select lower(nome) nome from korax_mat.almoxarifado where codigo_almoxarifado > 1 group by lower(nome) "
         "order by nome desc", {}, "b"},
        {"select count(*) from korax_mat.almoxarifado group by nome having count(*) > 1 order by 1 desc, nome", {},
         "2"},
        {"select max(codigo_almoxarifado) from korax_mat.almoxarifado having count(*) > 2", {}, "3"},
    });
}

TEST_P(OracleSemantics, ATextColumnMeetingANumberMustHoldOne)
{
    // The blank in ' 7' is deliberate: as text it differs from '7', as a number it equals 7. The
    // sum is 12 * 2 + 7 * 2 = 38, and selecting x gives ' 7' unchanged because only the comparison
    // converts it.
    b().run({"insert into korax_mat.almoxarifado values (1, '12')", "insert into korax_mat.almoxarifado values (2, ' 7')"});
    expectOutcomes(b(), {
        {"select codigo_almoxarifado from korax_mat.almoxarifado where nome = 12", {}, "1"},
        {"select codigo_almoxarifado from korax_mat.almoxarifado where 7 = nome", {}, "2"},
        {"select sum(nome * 2) from korax_mat.almoxarifado", {}, "38"},
        {"select x from (select nome x from korax_mat.almoxarifado) where x = 7", {}, " 7"},
        {"select codigo_almoxarifado from korax_mat.almoxarifado where nome = '12'", {}, "1"},
    });
    // This row comes after the cases above because they need each name to hold a number. With it,
    // nome = 12, which found one row before, fails as a whole, while the comparison with 'CAMARA'
    // stays between texts and converts nothing.
    b().run({"insert into korax_mat.almoxarifado values (3, 'CAMARA')"});
    expectOutcomes(b(), {
        {"select count(*) from korax_mat.almoxarifado where nome = 12", {}, "ORA-01722: invalid number"},
        {"select count(*) from korax_mat.almoxarifado where nome + 0 > 1", {}, "ORA-01722: invalid number"},
        {"select count(*) from korax_mat.almoxarifado where nome = 'CAMARA'", {}, "1"},
    });
}

TEST_P(OracleSemantics, OldStyleOuterJoinsKeepTheRowsWithoutAMatch)
{
    // The product matches code 1 only, so 'A' has a partner and 'B' has none.
    b().run({"insert into korax_mat.almoxarifado values (1, 'A')", "insert into korax_mat.almoxarifado values (2, 'B')",
             "insert into korax_ven.produto values (10, 1, 'ALCATRA')"});
    // Here count(*) counts both warehouses, and count(p.descricao) gives 1 because the unmatched
    // row has NULL there. Neither the side of the equals sign that carries (+) nor the order of
    // the tables in FROM may change this. A condition on a without (+) still filters: with code 2
    // only 'B' is left, and its missing description becomes 'none'.
    expectOutcomes(b(), {
        {"select count(*) from korax_mat.almoxarifado a, korax_ven.produto p "
         "where p.codigo_produto(+) = a.codigo_almoxarifado", {}, "2"},
        {"select count(p.descricao) from korax_mat.almoxarifado a, korax_ven.produto p "
         "where a.codigo_almoxarifado = p.codigo_produto(+)", {}, "1"},
        {"select nvl(max(p.descricao), 'none') from korax_mat.almoxarifado a, korax_ven.produto p "
         "where a.codigo_almoxarifado = p.codigo_produto(+) and a.codigo_almoxarifado = 2", {}, "none"},
        // A condition on the joined table alone is part of the join, not a filter.
        {"select count(*) from korax_mat.almoxarifado a, korax_ven.produto p "
         "where a.codigo_almoxarifado = p.codigo_produto(+) and p.descricao(+) = 'PICANHA'", {}, "2"},
        {"select count(*) from korax_ven.produto p, korax_mat.almoxarifado a "
         "where a.codigo_almoxarifado = p.codigo_produto(+)", {}, "2"},
        {"select count(*) from korax_mat.almoxarifado a, korax_ven.produto p "
         "where a.codigo_almoxarifado = p.codigo_produto(+) or a.nome = 'A'", {},
         "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
        {"select count(*) from korax_mat.almoxarifado a, korax_ven.produto p, korax_fis.empresa e "
         "where a.codigo_almoxarifado = p.codigo_produto(+) + e.codigo_empresa(+)", {},
         "ORA-01468: a predicate may reference only one outer-joined table"},
        {"select count(*) from korax_mat.almoxarifado a join korax_ven.produto p on 1 = 1, korax_fis.empresa e "
         "where e.codigo_empresa(+) = a.codigo_almoxarifado", {},
         "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
        {"select nome x from korax_mat.almoxarifado order by nome(+)", {},
         "ORA-30563: outer join operator (+) is not allowed here"},
    });
}

// EXTRACT gives a number, not text: day 05 comes out as 5, and month 3 can be added to, giving 4.
TEST_P(OracleSemantics, ExtractReadsTheFieldsOfADate)
{
    // A DATE source offers no hour here, though sysdate carries a time. Text is refused even when
    // it looks like a date, so it must not be converted on the way in; an untyped null passes and
    // gives null.
    expectOutcomes(b(), {
        {"select extract(year from to_date('15/12/2026', 'DD/MM/YYYY')) from dual", {}, "2026"},
        {"select extract(MONTH from date '2026-03-01') + 1 from dual", {}, "4"},
        {"select extract(day from to_date('05/12/2026', 'DD/MM/YYYY')) from dual", {}, "5"},
        {"select extract(year from null) from dual", {}, "<null>"},
        {"select extract(hour from sysdate) from dual", {}, "ORA-30076: invalid extract field for extract source"},
        {"select extract(year from '15/12/2026') from dual", {},
         "ORA-30076: invalid extract field for extract source"},
        {"select extract(year sysdate) from dual", {}, "ORA-00905: missing keyword"},
    });
}

// A bare number is no condition for Oracle, whether it stands in WHERE, after AND or NOT, or in a
// searched CASE. A reader that takes 1 as true would let these through.
TEST_P(OracleSemantics, FormsOracleRefusesAreRefused)
{
    // The last three cases guard against refusing too much: parentheses may enclose a whole
    // condition, and in case 1 when 1 the numbers are values to compare, not conditions.
    expectOutcomes(b(), {
        {"select 1 from dual where 1", {}, "ORA-00920: invalid relational operator"},
        {"select 1 from dual where 1 = 1 and 2", {}, "ORA-00920: invalid relational operator"},
        {"select 1 from dual where not 1", {}, "ORA-00920: invalid relational operator"},
        {"select case when 1 then 2 end from dual", {}, "ORA-00920: invalid relational operator"},
        {"select 1 from dual;", {}, "ORA-00911: invalid character"},
        {"select 1 from dual as d", {}, "ORA-00933: SQL command not properly ended"},
        {"select 1 from dual d where (1 = 1)", {}, "1"},
        {"select 1 from dual where not (1 = 2 or 1 = 3)", {}, "1"},
        {"select case 1 when 1 then 'one' end from dual", {}, "one"},
    });
}

// Parameterised tests run only once their suite is instantiated, so the cases above depend on this
// line.
KORAX_ON_BOTH_BACKENDS(OracleSemantics);
