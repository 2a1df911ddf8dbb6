/*
 * Checks the text of search statements built from a user's choices: the comparison, the WHERE
 * condition around a quoted column, and the list of lines that wraps a query. In that list two
 * marker lines fix where the condition and the ordering belong, so wrappedStatement has to build
 * it before replaceCondition or replaceOrdering can edit it. The texts are compared exactly, so
 * even the blank that ends a comparison or condition counts.
 */
#include "searchstatement.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace korax::lookup;

namespace {

struct PredicateCase
{
    const char *operador;
    const char *valor;
    const char *expected;
};

// GoogleTest finds this through argument-dependent lookup and names a failing case with it instead
// of dumping the bytes of the struct.
void PrintTo(const PredicateCase &c, std::ostream *os)
{
    *os << c.operador << " / " << c.valor;
}

class PredicadoTest : public ::testing::TestWithParam<PredicateCase>
{
};

TEST_P(PredicadoTest, GivesTheComparisonWithTheValueAsOneLiteral)
{
    const PredicateCase &c = GetParam();
    EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)).toStdString(),
              c.expected);
}

// Contendo puts % on both sides of the value, Iniciado after it and Finalizado before it, while
// the symbolic operators pass through as they are. Numbers are quoted too, so < with 5 gives <
// '5'.
INSTANTIATE_TEST_SUITE_P(
    Operators, PredicadoTest,
    ::testing::Values(PredicateCase{"Contendo", "BOI", "LIKE '%BOI%' "},
                      PredicateCase{"Iniciado", "BOI", "LIKE 'BOI%' "},
                      PredicateCase{"Finalizado", "BOI", "LIKE '%BOI' "},
                      PredicateCase{"=", "BOI", "= 'BOI' "},
                      PredicateCase{"<", "5", "< '5' "},
                      PredicateCase{"<=", "5", "<= '5' "},
                      PredicateCase{">", "5", "> '5' "},
                      PredicateCase{">=", "5", ">= '5' "},
                      PredicateCase{"<>", "5", "<> '5' "},
                      // blanks and control characters around the value go
                      PredicateCase{"Iniciado", " \t15/12\r\n ", "LIKE '15/12%' "},
                      // an empty value still makes one literal
                      PredicateCase{"Contendo", "", "LIKE '%%' "},
                      PredicateCase{"=", "   ", "= '' "},
                      // quotes doubled; wildcards typed by the user stay wildcards
                      PredicateCase{"Iniciado", "D'ÁVILA", "LIKE 'D''ÁVILA%' "},
                      PredicateCase{"=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' "},
                      PredicateCase{"Contendo", "50%_", "LIKE '%50%_%' "},
                      PredicateCase{"=", "a'; DELETE t --", "= 'a''; DELETE t --' "},
                      PredicateCase{"=", "a'\n--", "= 'a''\n--' "}));

// Accented letters keep their case: in d'ávila the á stays as it is while the letters around it
// become D and VILA.
TEST(CaseConversion, ChangesOnlyTheLettersAToZ)
{
    EXPECT_EQ(asciiUpper(QString::fromUtf8("d'ávila çé 15/12")), QString::fromUtf8("D'áVILA çé 15/12"));
    EXPECT_EQ(asciiLower(QString::fromUtf8("D'ÁVILA ÇÉ")), QString::fromUtf8("d'Ávila ÇÉ"));
}

TEST(SearchCondition, WrapsTheQuotedColumnPerCaseMode)
{
    // The value is changed to match the function around the column: ab becomes AB under Upper().
    // The column name itself keeps its case and accents inside the double quotes.
    EXPECT_EQ(searchCondition(QString::fromUtf8("Código Inventário"), "Iniciado", "ab", CaseMode::Upper),
              QString::fromUtf8("WHERE Upper(\"Código Inventário\") LIKE 'AB%' "));
    EXPECT_EQ(searchCondition("DESCRICAO", "Contendo", "AbC", CaseMode::Lower),
              "WHERE Lower(\"DESCRICAO\") LIKE '%abc%' ");
    EXPECT_EQ(searchCondition("DESCRICAO", "=", "AbC", CaseMode::Exact),
              "WHERE \"DESCRICAO\" = 'AbC' ");
    // A double quote inside the name is doubled, so a"b stays one quoted identifier.
    EXPECT_EQ(searchCondition("a\"b", "=", "x", CaseMode::Exact), "WHERE \"a\"\"b\" = 'x' ");
}

TEST(StatementLines, OpenWritesTheWrapperAndTheTrimmedOrdering)
{
    const QString sql = "select a,\n b from t";
    // A blank ordering column gives no ORDER BY line, but its marker is still written, so
    // replaceOrdering can add one later. The query stays one list element although it contains a
    // line break.
    EXPECT_EQ(wrappedStatement(sql, "  "),
              (QStringList{"SELECT * FROM (", sql, ")", kWhereMarker, kOrderByMarker}));
    EXPECT_EQ(wrappedStatement(sql, QString::fromUtf8(" Código ")),
              (QStringList{"SELECT * FROM (", sql, ")", kWhereMarker, kOrderByMarker,
                           QString::fromUtf8("ORDER BY \"Código\"")}));
}

TEST(StatementLines, ASecondConditionReplacesTheFirstAndTheOrderingStays)
{
    QStringList lines = wrappedStatement("select 1 a from dual", "A");
    replaceCondition(lines, "WHERE first");
    replaceCondition(lines, "WHERE second");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select 1 a from dual", ")", kWhereMarker,
                                  "WHERE second", kOrderByMarker, "ORDER BY \"A\""}));
    replaceOrdering(lines, "B");
    replaceOrdering(lines, "C");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select 1 a from dual", ")", kWhereMarker,
                                  "WHERE second", kOrderByMarker, "ORDER BY \"C\""}));
}

TEST(StatementLines, MarkerTextTypedInTheValueLeavesTheStatementSound)
{
    QStringList lines = wrappedStatement("select 1 a from dual");
    // The value holds a marker's own text, so this condition line could be taken for the marker
    // when the next replacement looks for its place.
    replaceCondition(lines, searchCondition("A", "=", "/* Clausula WHERE */", CaseMode::Exact));
    replaceCondition(lines, searchCondition("A", "=", "/* Clausula ORDER BY */", CaseMode::Exact));
    replaceCondition(lines, searchCondition("A", "=", "x", CaseMode::Exact));
    replaceOrdering(lines, "A");
    // Only comment lines may be left behind; one condition, one ordering.
    EXPECT_EQ(lines.filter("WHERE \"A\""), QStringList{"WHERE \"A\" = 'x' "});
    // filter() matches substrings, so a second ordering left anywhere in the list would be counted
    // here.
    EXPECT_EQ(lines.filter("ORDER BY \"A\"").size(), 1);
    EXPECT_EQ(lines.last(), "ORDER BY \"A\"");
    for (const QString &line : lines) {
        if (line.startsWith("/*")) {
            EXPECT_TRUE(line == kWhereMarker || line == kOrderByMarker) << line.toStdString();
        }
    }
}

} // namespace
