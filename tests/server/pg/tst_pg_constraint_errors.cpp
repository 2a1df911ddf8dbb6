// A constraint a statement breaks is told as Oracle tells it for that statement, the same
// on the embedded server and on PostgreSQL.
#include "pg_fixture.h"

namespace korax::server::test {
namespace {

using PgConstraintErrorsTest = BothServersFixture;

TEST_F(PgConstraintErrorsTest, eachStatementGetsItsOwnConstraintError)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    struct Case
    {
        const char *sql;
        const char *error;
    };
    const Case cases[] = {
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado) values (77)",
         "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")"},
        {"update korax_mat.almoxarifado set nome = null",
         "ORA-01407: cannot update (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\") to NULL"},
        {"begin update korax_mat.almoxarifado set nome = null where codigo_almoxarifado = 1; end;",
         "ORA-01407: cannot update (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\") to NULL"},
        {"insert into korax_pcp.inventario_produto (id_inventario, sequencial_produto) values (999, 1)",
         "ORA-02291: integrity constraint violated - parent key not found"},
        {"delete from korax_pcp.inventario", "ORA-02292: integrity constraint violated - child record found"},
        {"begin delete from korax_pcp.inventario; end;",
         "ORA-02292: integrity constraint violated - child record found"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(failureOf([&] { run(*embedded, c.sql); }), c.error) << c.sql;
        EXPECT_EQ(failureOf([&] { run(*pg, c.sql); }), c.error) << c.sql;
    }
    // Nothing was changed.
    for (Session *s : {embedded.get(), pg.get()})
        EXPECT_EQ(run(*s, "select count(*) from korax_mat.almoxarifado where nome is null")[0][0].asInteger(), 0);
}

} // namespace
} // namespace korax::server::test
