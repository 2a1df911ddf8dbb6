/*
 * Checks that parseParamNames picks the bind parameters out of an SQL text and skips colons that
 * start none. Each row of the table at the end becomes one test that parses its statement and
 * compares the whole list, so a missing, extra or reordered name fails.
 */
#include <korax/db/sqlparamparser.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using korax::db::parseParamNames;

namespace {

struct ParamCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *label;
    const char *sql;
    // A repeated name is listed once, in the spelling seen first: :id_inventario followed by
    // :ID_INVENTARIO gives id_inventario.
    QStringList names;
};

void PrintTo(const ParamCase &c, std::ostream *out)
{
    *out << c.sql;
}

class SqlParamParser : public ::testing::TestWithParam<ParamCase>
{
};

TEST_P(SqlParamParser, findsTheDistinctNamesInOrderOfFirstAppearance)
{
    EXPECT_EQ(parseParamNames(QString::fromUtf8(GetParam().sql)), GetParam().names);
}

// A doubled quote does not end a literal, so :quoted stays inside 'it''s :quoted' while :after
// counts. A literal or comment left open runs to the end of the text and hides the names in it.
INSTANTIATE_TEST_SUITE_P(
    Statements, SqlParamParser,
    ::testing::Values(
        ParamCase{"repeatedNameAnyCase", "select * from t where a = :id_inventario and b = :ID_INVENTARIO", {"id_inventario"}},
        ParamCase{"numberedNames", "select :1, :2, :1 from dual", {"1", "2"}},
        ParamCase{"colonInsideLiteral", "where x = ':not_a_param' and y = :real", {"real"}},
        ParamCase{"doubledQuoteInLiteral", "where x = 'it''s :quoted' and y = :after", {"after"}},
        ParamCase{"quotedIdentifier", "select \"a:b\" from t where c = :c", {"c"}},
        ParamCase{"comments", "select /* :commented */ 1 from dual -- :also\n where a = :a", {"a"}},
        ParamCase{"assignmentInBlock", "BEGIN x := :value; END;", {"value"}},
        ParamCase{"procedureArgument", "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;", {"empresa"}},
        ParamCase{"nameCharacters", "select a||':'||b from t where d=:data_1$#", {"data_1$#"}},
        ParamCase{"accentedName", "where a = :código", {"código"}},
        ParamCase{"quotedName", "where a = :\"b\" and c = :\"B\"", {"b"}},
        ParamCase{"nonLetterAfterName", "where a = :a€ and b = :x", {"a€", "x"}},
        ParamCase{"unterminatedLiteral", "select 'unterminated :x", {}},
        ParamCase{"unterminatedComment", "select 1 from dual /* unterminated :x", {}},
        ParamCase{"emptyText", "", {}}),
    [](const ::testing::TestParamInfo<ParamCase> &info) { return std::string(info.param.label); });

} // namespace
