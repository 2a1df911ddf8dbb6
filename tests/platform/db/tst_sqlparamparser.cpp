#include <korax/db/sqlparamparser.h>

#include <gtest/gtest.h>

using korax::db::parseParamNames;

namespace {

struct ParamCase
{
    const char *sql;
    QStringList names;
};

class SqlParamParser : public ::testing::TestWithParam<ParamCase>
{
};

TEST_P(SqlParamParser, findsTheDistinctNamesInOrderOfFirstAppearance)
{
    EXPECT_EQ(parseParamNames(QString::fromUtf8(GetParam().sql)), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SqlParamParser,
    ::testing::Values(
        ParamCase{"select * from t where a = :id_inventario and b = :ID_INVENTARIO", {"id_inventario"}},
        ParamCase{"select :1, :2, :1 from dual", {"1", "2"}},
        ParamCase{"where x = ':not_a_param' and y = :real", {"real"}},
        ParamCase{"where x = 'it''s :quoted' and y = :after", {"after"}},
        ParamCase{"select \"a:b\" from t where c = :c", {"c"}},
        ParamCase{"select /* :commented */ 1 from dual -- :also\n where a = :a", {"a"}},
        ParamCase{"BEGIN x := :value; END;", {"value"}},
        ParamCase{"BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;", {"empresa"}},
        ParamCase{"select a||':'||b from t where d=:data_1$#", {"data_1$#"}},
        ParamCase{"where a = :código", {"código"}},
        ParamCase{"select 'unterminated :x", {}},
        ParamCase{"select 1 from dual /* unterminated :x", {}},
        ParamCase{"", {}}));

} // namespace
