#include "backend.h"
#include "fixture.h"

#include "errors.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;
using korax::server::sqlite::fromSqlite;

namespace {
using Errors = OnBothBackends;
} // namespace

TEST_P(Errors, MalformedSqlGivesOracleErrors)
{
    struct Case { const char *sql; const char *error; };
    const Case cases[] = {
        {"select 1 from dual where", "ORA-00936: missing expression"},
        {"select from dual", "ORA-00936: missing expression"},
        {"select 1 from dual dual2 extra", "ORA-00933: SQL command not properly ended"},
        {"select 1 dual", "ORA-00923: FROM keyword not found where expected"},
        {"select (1 from dual", "ORA-00907: missing right parenthesis"},
        {"frobnicate everything", "ORA-00900: invalid SQL statement"},
        {"select 'x from dual", "ORA-01756: quoted string not properly terminated"},
        {"select * from korax_pcp.nao_existe", "ORA-00942: table or view does not exist"},
        {"select nao_existe from dual", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"select d.x from dual d", "ORA-00904: \"D\".\"X\": invalid identifier"},
        {"select decode(1) from dual", "ORA-00938: not enough arguments for function"},
        {"select 1 from dual where 1 in (1", "ORA-00907: missing right parenthesis"},
        {"select count 1 from dual", "ORA-00923: FROM keyword not found where expected"},
        {"with x as select 1 from dual select * from x", "ORA-00906: missing left parenthesis"},
        {"select 1 from table korax_pcp.pkg_inventario.ppl_saldo_anterior", "ORA-00933: SQL command not properly ended"},
        {"select \"Nao Existe\" from dual", "ORA-00904: \"Nao Existe\": invalid identifier"},
        {"BEGIN KORAX.PKG_KORAX.SET_EMPRESA(1) END;",
         "ORA-06550: line 1, column 38: PLS-00103: Encountered the symbol \"END\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().errorOf(c.sql), c.error) << c.sql;
}

// The front end alone: where the reader stopped, whatever the back end.
TEST(ErrorOffsets, TextErrorsTellWhereReadingStopped)
{
    Fixture f;
    struct Case { const char *sql; long long offset; };
    const Case cases[] = {
        {"select 1 from dual where", 24},
        {"select 1 from dual dual2 extra", 25},
        {"select (1 from dual", 19},
        {"select 'x from dual", 7},
        {"select 1 from dual where 1", 26},
        {"select 1 from dual;", 18},
        {"select 1 from dual where a # b", 27},
        {"BEGIN KORAX.PKG_KORAX.SET_EMPRESA((1) END;", 38},
        // Errors found once the statement is read point at what they are about.
        {"select decode(1) from dual", 7},
        {"select 1, nome, count(*) from korax_mat.almoxarifado", 10},
        {"select nome from korax_mat.almoxarifado group by nome order by 1, codigo_almoxarifado", 66},
        {"select \"Nome\" from korax_mat.almoxarifado", 7},
        {"select extract(hour from sysdate) from dual", 7},
    };
    for (const Case &c : cases) {
        try {
            f.translate(c.sql);
            ADD_FAILURE() << "no error: " << c.sql;
        } catch (const korax::server::Error &e) {
            EXPECT_EQ(e.offset(), c.offset) << c.sql << ": " << e.what();
        }
    }
}

TEST_P(Errors, ConstraintFailuresReadAsOracle)
{
    b().run({"insert into korax_mat.almoxarifado values (1, 'A')"});
    EXPECT_EQ(b().errorOf("insert into korax_mat.almoxarifado values (1, 'B')"),
              "ORA-00001: unique constraint (KORAX_MAT.ALMOXARIFADO.CODIGO_ALMOXARIFADO) violated");
    EXPECT_EQ(b().errorOf("insert into korax_mat.almoxarifado values (2, '')"),
              "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")");
}

TEST(SqliteErrors, SqliteMessagesMapToOracleTexts)
{
    struct Case { int rc; const char *message; const char *oracle; };
    const Case cases[] = {
        {1, "no such table: korax.x", "ORA-00942: table or view does not exist"},
        {1, "no such column: Foo", "ORA-00904: \"FOO\": invalid identifier"},
        {1, "near \"FROM\": syntax error", "ORA-00933: SQL command not properly ended"},
        {1, "incomplete input", "ORA-00936: missing expression"},
        {1, "ORA-01858: a non-numeric character was found where a numeric was expected",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {1, "ORA-20001: erro da aplicação", "ORA-20001: erro da aplicação"},
        {1, "table ALMOXARIFADO has 2 columns but 1 values were supplied", "ORA-00947: not enough values"},
        {1, "table ALMOXARIFADO has 2 columns but 3 values were supplied", "ORA-00913: too many values"},
        {1, "1 values for 2 columns", "ORA-00947: not enough values"},
        {1, "3 values for 2 columns", "ORA-00913: too many values"},
        {1544, "attempt to write a readonly database",
         "ORA-16000: database or pluggable database open for read-only access"},
        {8, "attempt to write a readonly database",
         "ORA-16000: database or pluggable database open for read-only access"},
        {11, "database disk image is malformed",
         "ORA-01122: database file of the server failed verification check: database disk image is malformed"},
        {1, "no such function: korax__pkg_korax__x", "ORA-00904: \"KORAX\".\"PKG_KORAX\".\"X\": invalid identifier"},
        {1, "something new about korax__pkg_korax__x",
         "ORA-00600: internal error code, arguments: [1], [something new about korax.pkg_korax.x]"},
    };
    for (const Case &c : cases) {
        const korax::server::Error e = fromSqlite(c.rc, c.message);
        EXPECT_STREQ(e.what(), c.oracle);
    }
    EXPECT_EQ(fromSqlite(1, "ORA-20001: x").code(), 20001);
}

KORAX_ON_BOTH_BACKENDS(Errors);
