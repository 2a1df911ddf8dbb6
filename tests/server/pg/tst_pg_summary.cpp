// The inventory summary on PostgreSQL: the module's own statements give the figures the
// embedded server gives for the same generated plant, and a summary printed while two
// workstations write readings sees whole statements only.
#include "pg_fixture.h"

#include "statements.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace korax::server::test {
namespace {

using korax::test::moduleStatement;

// Values of the two servers side by side: numbers to the last decimal either holds, dates
// to the second (a summary without a stock date reads the clock, which runs on). The
// column of USER holds each server's own user.
void expectSameRows(const std::vector<Row> &got, const std::vector<Row> &want, const std::string &what,
                    int userColumn = -1)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << what;
        for (std::size_t c = 0; c < got[r].size(); ++c) {
            const Value &g = got[r][c];
            const Value &w = want[r][c];
            const std::string where = what + " row " + std::to_string(r) + " column " + std::to_string(c);
            if (int(c) == userColumn) {
                EXPECT_FALSE(g.isNull()) << where;
            } else if (w.isNull() || g.isNull()) {
                EXPECT_EQ(g.isNull(), w.isNull()) << where;
            } else if (w.type() == Value::Type::Text || g.type() == Value::Type::Text) {
                EXPECT_EQ(g.asText(), w.asText()) << where;
            } else if (w.type() == Value::Type::Date) {
                EXPECT_EQ(g.type(), Value::Type::Date) << where;
                EXPECT_NEAR(g.asDouble(), w.asDouble(), 5.0 / 86400) << where;
            } else {
                EXPECT_NEAR(g.asDouble(), w.asDouble(), 1e-9) << where;
            }
        }
    }
}

// Labels by box number.
std::vector<Row> byBox(std::vector<Row> rows)
{
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a[0].asInteger() < b[0].asInteger(); });
    return rows;
}

using PgSummaryTest = BothServersFixture;

TEST_F(PgSummaryTest, theSummaryOfEveryInventoryHasTheEmbeddedServersFigures)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    for (Session *s : {embedded.get(), pg.get()})
        run(*s, "begin korax.set_nls_parameters; end;");
    const std::string list = moduleStatement("PesquisaInventario.sql");
    const auto inventories = run(*pg, list);
    expectSameRows(inventories, run(*embedded, list), "inventories");
    ASSERT_EQ(inventories.size(), 6u);
    std::size_t lines = 0;
    std::size_t boxes = 0;
    for (long long inventory = 1; inventory <= 6; ++inventory) {
        const Binds id{{"ID_INVENTARIO", Value::integer(inventory)}};
        const std::string what = "inventory " + std::to_string(inventory);
        expectSameRows(run(*pg, moduleStatement("Q_Inventario.sql"), id),
                       run(*embedded, moduleStatement("Q_Inventario.sql"), id), what + " header");
        const auto summary = run(*pg, moduleStatement("Q_Relatorio.sql"), id);
        expectSameRows(summary, run(*embedded, moduleStatement("Q_Relatorio.sql"), id), what, 0);
        for (const Row &line : summary)
            EXPECT_EQ(line[0].asText(), pg->user());
        lines += summary.size();
        // the labels under each product, as the report asks for them (in no stated order)
        for (const Row &line : summary) {
            const Binds product{{"ID_INVENTARIO_PRODUTO", line[7]}};
            const auto labels = byBox(run(*pg, moduleStatement("Q_Caixas.sql"), product));
            expectSameRows(labels, byBox(run(*embedded, moduleStatement("Q_Caixas.sql"), product)),
                           what + " labels of " + std::to_string(line[7].asInteger()));
            boxes += labels.size();
        }
    }
    EXPECT_GT(lines, 20u);
    EXPECT_GT(boxes, 100u);
}

// Two workstations write readings, two boxes in each statement, while a third prints the
// summary again and again: every summary counts whole statements, and none is lost.
TEST_F(PgSummaryTest, aSummaryPrintedWhileReadingsAreWrittenSeesOneSnapshot)
{
    auto setup = loginPgUser();
    const Binds id{{"ID_INVENTARIO", Value::integer(1)}};
    const std::string summarySql = moduleStatement("Q_Relatorio.sql");
    auto counted = [&](Session &s) {
        long long units = 0;
        for (const Row &line : run(s, summarySql, id))
            units += line[13].asInteger();
        return units;
    };
    const long long before = counted(*setup);
    // a box of the inventory's warehouse read by hand before the stock date counts
    const auto target = run(*setup, "select ip.id_inventario_produto, l.id_lote_entrada"
                                    " from korax_pcp.inventario_produto ip, korax_pcp.lote_entrada l,"
                                    " korax_pcp.inventario i"
                                    " where ip.id_inventario = 1 and i.id_inventario = 1"
                                    " and l.sequencial_produto = ip.sequencial_produto"
                                    " and l.data_etiqueta <= nvl(trunc(i.data_base_estoque) + 0.99998,"
                                    " (trunc(i.data_fim_contagem) + 0.99999) - 1)"
                                    " and rownum <= 1");
    ASSERT_EQ(target.size(), 1u);
    constexpr int kRounds = 25;
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    auto writer = [&] {
        try {
            auto session = loginPgUser();
            auto insert = session->prepare(
                "insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura,"
                " data_leitura) select :produto, :lote, 'M', sysdate from korax_pcp.inventario where rownum <= 2");
            insert->bind("produto", target[0][0]);
            insert->bind("lote", target[0][1]);
            for (int i = 0; i < kRounds; ++i)
                insert->execute();
        } catch (...) {
            ++failures;
        }
    };
    std::vector<std::string> errors;
    std::thread reader([&] {
        try {
            auto session = loginPgUser();
            int printed = 0;
            while (writing || printed < 3) {
                const long long added = counted(*session) - before;
                if (added % 2 != 0 || added < 0 || added > 4 * kRounds)
                    errors.push_back("a summary saw part of a statement: " + std::to_string(added));
                ++printed;
            }
        } catch (const std::exception &e) {
            errors.push_back(e.what());
        }
    });
    std::thread a(writer);
    std::thread b(writer);
    a.join();
    b.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(counted(*setup), before + 4 * kRounds);
}

} // namespace
} // namespace korax::server::test
