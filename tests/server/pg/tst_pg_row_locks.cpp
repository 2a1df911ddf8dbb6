// SELECT ... FOR UPDATE on PostgreSQL: its rows stay locked while it is read, and are free
// again once it ends, as a plant session in autocommit mode has them on Oracle.
#include "pg_fixture.h"

#include <korax/server/error.h>

namespace korax::server::test {
namespace {

using PgRowLocksTest = PgFixture;

std::string errorOf(Session &session, const std::string &sql)
{
    try {
        run(session, sql);
    } catch (const Error &e) {
        return e.what();
    }
    return {};
}

TEST_F(PgRowLocksTest, rowsReadForUpdateStayLockedUntilTheReadEnds)
{
    initPg(true, 10, 4, 3);
    auto reader = loginPgUser();
    auto other = loginPgUser();
    const std::string busy = "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    const std::string lockAll = "select id_inventario from korax_pcp.inventario for update nowait";
    const size_t inventories = run(*other, "select id_inventario from korax_pcp.inventario").size();
    ASSERT_GT(inventories, 1u);

    // read whole, the rows are free again
    EXPECT_EQ(run(*reader, "select id_inventario from korax_pcp.inventario order by 1 for update").size(), inventories);
    EXPECT_EQ(errorOf(*other, lockAll), "");

    // locked while the read is open
    auto open = reader->prepare("select id_inventario from korax_pcp.inventario for update");
    open->execute();
    ASSERT_TRUE(open->next());
    EXPECT_EQ(errorOf(*other, lockAll), busy);
    // the locking session still reads beside its open read
    EXPECT_EQ(run(*reader, "select count(*) from korax_pcp.inventario")[0][0].asInteger(),
              static_cast<long long>(inventories));
    size_t rows = 1;
    while (open->next())
        ++rows;
    EXPECT_EQ(rows, inventories);
    EXPECT_EQ(errorOf(*other, lockAll), "");

    // a write of the session commits, which ends the lock (and the cursor: a batch still to
    // fetch would be Oracle's ORA-01002, fetch out of sequence); the rows fetched stay readable
    auto cut = reader->prepare("select id_inventario from korax_pcp.inventario for update");
    cut->execute();
    ASSERT_TRUE(cut->next());
    EXPECT_EQ(errorOf(*other, lockAll), busy);
    run(*reader, "update korax_pcp.inventario set situacao = situacao where 1 = 0");
    EXPECT_EQ(errorOf(*other, lockAll), "");
    rows = 1;
    while (cut->next())
        ++rows;
    EXPECT_EQ(rows, inventories);
}

} // namespace
} // namespace korax::server::test
