/*
 * Checks how a statement's text is rewritten to sort by a chosen column. The text before the first
 * WHERE or ORDER BY is kept, a filter is carried over, the statement's own ordering is dropped and
 * a new one is appended. The direction is not passed in: it follows from the ordering already in
 * the text, so feeding a result back for the same column reverses it.
 */
#include "titleordering.h"

#include <gtest/gtest.h>

#include <ostream>

using korax::lookup::orderedByColumn;

namespace {

struct OrderCase
{
    const char *name;
    const char *text;   // the statement's lines, each ended by CR LF
    const char *field;
    const char *expected;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class TitleOrdering : public ::testing::TestWithParam<OrderCase>
{
};

// Each clause is put back with a blank before it, which is why a text that already had one shows
// two blanks before order by in the expected result.
TEST_P(TitleOrdering, SplitsAtTheFirstWhereAndOrderByAndAppendsTheDirection)
{
    const OrderCase &c = GetParam();
    EXPECT_EQ(orderedByColumn(QString::fromUtf8(c.text), QString::fromUtf8(c.field)).toStdString(),
              c.expected);
}

// Column A sorted ASC turns to DESC and back again, but asking for B while A is sorted starts at
// ASC. The last argument makes each case's name part of its test name, so the names must be unique
// and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Statements, TitleOrdering,
    ::testing::Values(
        OrderCase{"NoClauses", "select A from T\r\n", "A",
                  "select A from T\r\n order by \"A\" ASC /* ORDER ASC */"},
        OrderCase{"AscendingTurnsDescending", "select A from T order by \"A\" ASC /* ORDER ASC */\r\n", "A",
                  "select A from T  order by \"A\" DESC /* ORDER DESC */"},
        OrderCase{"DescendingTurnsAscending", "select A from T order by \"A\" DESC /* ORDER DESC */\r\n", "A",
                  "select A from T  order by \"A\" ASC /* ORDER ASC */"},
        OrderCase{"AnotherColumnStartsAscending", "select A, B from T order by \"A\" ASC /* ORDER ASC */\r\n", "B",
                  "select A, B from T  order by \"B\" ASC /* ORDER ASC */"},
        OrderCase{"WhereAloneKeepsTheFilter", "select A from T\r\nWHERE A > :x\r\n", "A",
                  "select A from T\r\n where A > :x order by \"A\" ASC /* ORDER ASC */"},
        OrderCase{"WhereAndOrderByDropsTheOwnOrdering",
                  "select A from T where upper(A) like :WordSearch Order By B desc\r\n", "A",
                  "select A from T  where upper(A) like :WordSearch order by \"A\" ASC /* ORDER ASC */"},
        OrderCase{"QuotesInTheNameAreDoubled", "select 1 \"say \"\"hi\"\"\" from DUAL\r\n", "say \"hi\"",
                  "select 1 \"say \"\"hi\"\"\" from DUAL\r\n order by \"say \"\"hi\"\"\" ASC /* ORDER ASC */"},
        OrderCase{"WhereInsideANameSplitsThere", "select SOMEWHERE from T\r\n", "SOMEWHERE",
                  "select SOME where from T order by \"SOMEWHERE\" ASC /* ORDER ASC */"}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

} // namespace
