#include "server_fixture.h"

#include <korax/server/error.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace korax::server::test {
namespace {

class ServerErrors : public ServerFixture
{
};

TEST_F(ServerErrors, statementFailuresNameTheSchemaAndNoInternalName)
{
    createServer();
    auto session = login();
    run(*session, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (1, 'A')");
    struct Case
    {
        const char *sql;
        const char *error;
    };
    const Case cases[] = {
        {"insert into korax_mat.almoxarifado values (1, 'B')",
         "ORA-00001: unique constraint (KORAX_MAT.ALMOXARIFADO.CODIGO_ALMOXARIFADO) violated"},
        {"insert into korax_mat.almoxarifado values (2, '')",
         "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")"},
        {"update korax_mat.almoxarifado set nome = null",
         "ORA-01407: cannot update (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\") to NULL"},
        {"insert into korax_mat.almoxarifado values (2)", "ORA-00947: not enough values"},
        {"insert into korax_mat.almoxarifado values (2, 'B', 3)", "ORA-00913: too many values"},
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (2)", "ORA-00947: not enough values"},
        {"insert into korax_mat.almoxarifado (codigo_almoxarifado) values (2, 'B')", "ORA-00913: too many values"},
        {"insert into korax_mat.almoxarifado values 2, 'B'", "ORA-00906: missing left parenthesis"},
        {"select korax.pkg_korax.nao_existe(1) from dual",
         "ORA-00904: \"KORAX\".\"PKG_KORAX\".\"NAO_EXISTE\": invalid identifier"},
        {"select ppl_saldo_anterior.nao_existe from table(korax_pcp.pkg_inventario.ppl_saldo_anterior(1, 0))",
         "ORA-00904: \"PPL_SALDO_ANTERIOR\".\"NAO_EXISTE\": invalid identifier"},
    };
    for (const Case &c : cases) {
        const std::string failure = failureOf([&] { run(*session, c.sql); });
        EXPECT_EQ(failure, c.error) << c.sql;
        EXPECT_EQ(failure.find("__"), std::string::npos) << failure;
    }
    EXPECT_EQ(run(*session, "select count(*) from korax_mat.almoxarifado").at(0).at(0).asInteger(), 1);
}

TEST_F(ServerErrors, aBoundEmptyTextIsNull)
{
    createServer();
    auto session = login();
    EXPECT_EQ(run(*session, "select nvl(:p, 'x') from dual", {{"p", Value::text("")}}).at(0).at(0).asText(), "x");
    EXPECT_EQ(failureOf([&] {
                  run(*session, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (1, :nome)",
                      {{"nome", Value::text("")}});
              }),
              "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")");
    EXPECT_EQ(run(*session, "select count(*) from korax_mat.almoxarifado").at(0).at(0).asInteger(), 0);
}

TEST_F(ServerErrors, aDamagedSchemaFileIsNamed)
{
    createServer();
    {
        auto session = login();
        for (int i = 1; i < 400; ++i)
            run(*session, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values ("
                              + std::to_string(i) + ", rpad('x', 60, 'x'))");
    }
    const std::string file = dataDir() + "/korax_mat.db";
    ASSERT_FALSE(std::filesystem::exists(file + "-wal") && std::filesystem::file_size(file + "-wal") > 0);
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 4 * 4096u);
    {
        // Everything after the first two pages (the file's header and the schema) is garbage.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(2 * 4096);
        const std::string garbage(size - 2 * 4096, '\x5a');
        f.write(garbage.data(), std::streamsize(garbage.size()));
    }
    const std::string failure = failureOf([&] {
        auto session = login();
        run(*session, "select sum(length(nome)) from korax_mat.almoxarifado");
    });
    EXPECT_EQ(failure.rfind("ORA-01122: database file '" + file + "' failed verification check: the file is damaged", 0),
              0u)
        << failure;
}

} // namespace
} // namespace korax::server::test
