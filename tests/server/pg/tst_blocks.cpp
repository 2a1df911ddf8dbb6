// Anonymous blocks as both servers run them: RAISE_APPLICATION_ERROR fails the block with
// the application's code and text, and undoes what the block wrote before it.
#include "pg_fixture.h"

#include <korax/server/error.h>

namespace korax::server::test {
namespace {

using BlocksTest = BothServersFixture;

TEST_F(BlocksTest, raiseApplicationErrorFailsTheBlockWithItsCodeAndText)
{
    if (IsSkipped())
        return;
    std::unique_ptr<Session> embedded = loginEmbedded();
    std::unique_ptr<Session> pg = loginPgUser();
    struct Case { const char *block; const char *error; };
    const Case cases[] = {
        {"BEGIN raise_application_error(-20001, 'Inventário fechado'); END;", "ORA-20001: Inventário fechado"},
        {"begin RAISE_APPLICATION_ERROR(-20999, 'Produto ' || 12 || ' sem saldo'); end;",
         "ORA-20999: Produto 12 sem saldo"},
        {"BEGIN raise_application_error(-20000, 42); END;", "ORA-20000: 42"},
        {"BEGIN raise_application_error(-20100, null); END;", "ORA-20100: "},
        {"BEGIN raise_application_error(-1, 'x'); END;",
         "ORA-21000: error number argument to raise_application_error of -1 is out of range"},
        {"BEGIN raise_application_error(-21000, 'x'); END;",
         "ORA-21000: error number argument to raise_application_error of -21000 is out of range"},
    };
    const char *stores = "select count(*) from korax_mat.almoxarifado where codigo_almoxarifado = 95";
    for (Session *session : {embedded.get(), pg.get()}) {
        SCOPED_TRACE(session == pg.get() ? "PostgreSQL" : "embedded");
        for (const Case &c : cases)
            EXPECT_EQ(failureOf([&] { run(*session, c.block); }), c.error) << c.block;
        EXPECT_EQ(failureOf([&] {
                      run(*session, "BEGIN insert into korax_mat.almoxarifado (codigo_almoxarifado, nome)"
                                    " values (95, 'Doca'); raise_application_error(-20002, 'desfeito'); END;");
                  }),
                  "ORA-20002: desfeito");
        EXPECT_EQ(run(*session, stores)[0][0].asInteger(), 0);
    }
}

} // namespace
} // namespace korax::server::test
