// Statements whose parameters PostgreSQL cannot type alone: blocks whose statements each
// take binds of their own, and a bind nothing around it types. They run on PostgreSQL as
// on the embedded server, also while other queries are being read.
#include "pg_fixture.h"

#include <korax/server/error.h>

namespace korax::server::test {
namespace {

using BlockBindsTest = BothServersFixture;

struct BlockCase
{
    const char *what;
    const char *sql;
    Binds binds;
};

const char *kWarehouses = "select codigo_almoxarifado, nome from korax_mat.almoxarifado order by 1";

std::vector<BlockCase> blockCases()
{
    return {
        {"a bind per statement",
         "begin update korax_mat.almoxarifado set nome = nome || '-a' where codigo_almoxarifado = :a;"
         " update korax_mat.almoxarifado set nome = nome || '-b' where codigo_almoxarifado = :b; end;",
         {{"a", Value::integer(1)}, {"b", Value::integer(2)}}},
        {"a bind in the second statement only",
         "begin update korax_mat.almoxarifado set nome = nome || '-c' where codigo_almoxarifado = 3;"
         " update korax_mat.almoxarifado set nome = nome || :sufixo where codigo_almoxarifado = 4; end;",
         {{"sufixo", Value::text("-d")}}},
        {"one bind in two statements and one of its own",
         "begin update korax_mat.almoxarifado set nome = nome || :s where codigo_almoxarifado = :c;"
         " update korax_mat.almoxarifado set nome = :s || nome where codigo_almoxarifado = :c + 1; end;",
         {{"s", Value::text("*")}, {"c", Value::integer(5)}}},
        {"an insert and a delete with binds of their own",
         "begin insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (:novo, :nome);"
         " delete from korax_mat.almoxarifado where codigo_almoxarifado = :velho; end;",
         {{"novo", Value::integer(70)}, {"nome", Value::text("NOVA")}, {"velho", Value::integer(70)}}},
        {"a routine and a statement",
         "begin korax.pkg_korax.set_empresa(:empresa);"
         " update korax_mat.almoxarifado set nome = nome || :marca where codigo_almoxarifado = 6; end;",
         {{"empresa", Value::integer(2)}, {"marca", Value::text("!")}}},
        {"a bind nothing types",
         "begin update korax_mat.almoxarifado set nome = nome || '?' where :p is null and codigo_almoxarifado = :c;"
         " end;",
         {{"p", Value::null()}, {"c", Value::integer(1)}}},
    };
}

std::vector<std::string> printed(const std::vector<Row> &rows)
{
    std::vector<std::string> out;
    for (const Row &row : rows)
        out.push_back(std::to_string(row[0].asInteger()) + " " + (row[1].isNull() ? "<null>" : row[1].asText()));
    return out;
}

TEST_F(BlockBindsTest, blocksWithBindsOfTheirOwnPerStatementRunAsOnTheEmbeddedServer)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    for (const BlockCase &c : blockCases()) {
        for (Session *s : {embedded.get(), pg.get()})
            EXPECT_EQ(failureOf([&] { run(*s, c.sql, c.binds); }), "(no error)")
                << c.what << (s == pg.get() ? " on PostgreSQL" : " on the embedded server");
        EXPECT_EQ(printed(run(*pg, kWarehouses)), printed(run(*embedded, kWarehouses))) << c.what;
    }
}

TEST_F(BlockBindsTest, aStatementWithAnUntypedBindRunsWhileAQueryIsReadAndTheQueryReadsOn)
{
    const char *boxes = "select id_lote_entrada from korax_pcp.lote_entrada order by 1";
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    for (Session *s : {embedded.get(), pg.get()}) {
        const std::string where = s == pg.get() ? "PostgreSQL" : "embedded";
        const std::size_t total = run(*s, boxes).size();
        auto open = s->prepare(boxes);
        open->execute();
        std::size_t read = 0;
        while (read < 3 && open->next())
            ++read;
        // a bind nothing types, alone and beside typed ones, a block among them, and a
        // statement that fails: none disturbs the open query
        EXPECT_EQ(run(*s, "select 1 x from dual where :p is null", {{"p", Value::null()}}).size(), 1u) << where;
        EXPECT_EQ(run(*s, "select :p x from dual", {{"p", Value::text("t")}})[0][0].asText(), "t") << where;
        EXPECT_EQ(run(*s, "select :p + :q x from dual", {{"p", Value::integer(1)}, {"q", Value::integer(2)}})[0][0]
                      .asDouble(), 3) << where;
        EXPECT_EQ(run(*s, "select nvl(:p, :q) x from dual", {{"p", Value::null()}, {"q", Value::text("q")}})[0][0]
                      .asText(), "q") << where;
        EXPECT_EQ(run(*s, "select count(*) from korax_mat.almoxarifado where :p is null or codigo_almoxarifado = :c",
                      {{"p", Value::integer(1)}, {"c", Value::integer(2)}})[0][0].asInteger(), 1) << where;
        run(*s, "begin update korax_mat.almoxarifado set nome = nome where :p is null and codigo_almoxarifado = :c; end;",
            {{"p", Value::null()}, {"c", Value::integer(1)}});
        EXPECT_NE(failureOf([&] { run(*s, "select 1 / 0 x from dual"); }), "(no error)") << where;
        while (open->next())
            ++read;
        EXPECT_EQ(read, total) << where << ": the open query lost rows";
    }
}

} // namespace
} // namespace korax::server::test
