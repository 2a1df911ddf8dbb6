// ROWNUM limiting an UPDATE or DELETE of the plant's tables, run by the plant's user on both
// servers: the first rows that meet the other conditions change, through the access checks
// and column rights the plant's tables have, and the caller is told how many; ROWNUM in SET
// numbers the rows changed.
#include "pg_fixture.h"

#include <korax/server/error.h>

namespace korax::server::test {
namespace {

using PlantRownumDmlTest = BothServersFixture;

long long changed(Session &session, const std::string &sql)
{
    auto statement = session.prepare(sql);
    statement->execute();
    return statement->rowsAffected();
}

long long countOf(Session &session, const std::string &sql)
{
    return run(session, sql)[0][0].asInteger();
}

TEST_F(PlantRownumDmlTest, theFirstRowsChangeAndTheirNumberIsReported)
{
    if (IsSkipped())
        return;
    for (auto &[server, session] : bothServers()) {
        SCOPED_TRACE(server);
        const long long readings = countOf(*session, "select count(*) from korax_pcp.inventario_contagem");
        const long long automatic =
            countOf(*session, "select count(*) from korax_pcp.inventario_contagem where leitura = 'A'");
        ASSERT_GE(automatic, 3);
        ASSERT_GT(readings, automatic);

        EXPECT_EQ(changed(*session, "delete from korax_pcp.inventario_contagem where rownum = 1"), 1);
        EXPECT_EQ(changed(*session, "delete from korax_pcp.inventario_contagem where rownum > 1"), 0);
        EXPECT_EQ(countOf(*session, "select count(*) from korax_pcp.inventario_contagem"), readings - 1);
        const long long automaticLeft =
            countOf(*session, "select count(*) from korax_pcp.inventario_contagem where leitura = 'A'");
        EXPECT_EQ(changed(*session, "delete from korax_pcp.inventario_contagem where leitura = 'A' and rownum <= 3"),
                  3);
        EXPECT_EQ(countOf(*session, "select count(*) from korax_pcp.inventario_contagem where leitura = 'A'"),
                  automaticLeft - 3);
        EXPECT_EQ(countOf(*session, "select count(*) from korax_pcp.inventario_contagem"), readings - 4);

        EXPECT_EQ(changed(*session, "update korax_pcp.inventario set observacao = 'x' where rownum <= 2"), 2);
        EXPECT_EQ(countOf(*session, "select count(*) from korax_pcp.inventario where observacao = 'x'"), 2);
        EXPECT_EQ(changed(*session, "update korax_pcp.inventario set observacao = 'y' where observacao = 'x' "
                                    "and rownum < 5"),
                  2);
        run(*session, "begin update korax_pcp.inventario set observacao = 'z' where observacao = 'y' and rownum = 1; end;");
        EXPECT_EQ(countOf(*session, "select count(*) from korax_pcp.inventario where observacao = 'z'"), 1);

        // ROWNUM in SET: each inventory its own number, 1 to how many there are.
        const long long inventories = countOf(*session, "select count(*) from korax_pcp.inventario");
        ASSERT_GE(inventories, 2);
        EXPECT_EQ(changed(*session, "update korax_pcp.inventario set observacao = rownum"), inventories);
        EXPECT_EQ(countOf(*session, "select count(distinct observacao) from korax_pcp.inventario"), inventories);
        EXPECT_EQ(countOf(*session, "select max(to_number(observacao)) from korax_pcp.inventario"), inventories);
        EXPECT_EQ(changed(*session, "update korax_pcp.inventario set observacao = 'n' || rownum where rownum <= 2"), 2);
        EXPECT_EQ(countOf(*session, "select count(*) from korax_pcp.inventario where observacao in ('n1', 'n2')"), 2);
    }
}

} // namespace
} // namespace korax::server::test
