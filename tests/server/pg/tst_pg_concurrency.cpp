/*
 * Runs two writer threads and a reader thread against one plant, each on a session of its own, and
 * compares the final row count with the one taken before they start.
 */
#include "pg_fixture.h"

#include <atomic>
#include <thread>

namespace korax::server::test {
namespace {

using PgConcurrencyTest = PgFixture;

// Two workstations write readings, two at a time in one statement, while a third reads the
// counts again and again: every read sees whole statements only, and nothing is lost.
TEST_F(PgConcurrencyTest, writersAndAReaderOnSeveralConnectionsLoseNothing)
{
    // Three inventories guarantee that "rownum <= 2" finds two rows, so an execution adds exactly
    // two readings.
    initPg(true, 10, 6, 3);
    constexpr int kRounds = 60;
    auto setup = loginPgUser();
    const long long before = run(*setup, "select count(*) from korax_pcp.inventario_contagem")[0][0].asInteger();
    const auto pair = run(*setup, "select min(id_inventario_produto), min(id_lote_entrada)"
                                  " from korax_pcp.inventario_contagem");
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    // A plain vector is enough: the reader thread alone fills it, and the main thread looks at it
    // after the join.
    std::vector<std::string> readerErrors;
    auto writer = [&](int kind) {
        try {
            auto session = loginPgUser();
            auto insert = session->prepare(
                "insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura,"
                " data_leitura) select :produto, :lote, :leitura, sysdate from korax_pcp.inventario where rownum <= 2");
            for (int i = 0; i < kRounds; ++i) {
                insert->bind("produto", pair[0][0]);
                insert->bind("lote", pair[0][1]);
                insert->bind("leitura", Value::text(kind == 0 ? "M" : "A"));
                insert->execute();
            }
        } catch (...) {
            // An exception leaving a thread function would end the whole program, so it is counted
            // here instead.
            ++failures;
        }
    };
    std::thread a(writer, 0);
    std::thread b(writer, 1);
    std::thread reader([&] {
        try {
            auto session = loginPgUser();
            auto count = session->prepare("select count(*) - :antes from korax_pcp.inventario_contagem");
            count->bind("antes", Value::integer(before));
            int reads = 0;
            // At least three reads happen even if the writers finish first.
            while (writing || reads < 3) {
                count->execute();
                count->next();
                const long long added = count->value(0).asInteger();
                // The upper bound is 2 writers * 60 rounds * 2 rows = 240.
                if (added % 2 != 0 || added < 0 || added > 4 * kRounds)
                    readerErrors.push_back("half a statement seen: " + std::to_string(added));
                ++reads;
            }
        } catch (const std::exception &e) {
            readerErrors.push_back(e.what());
        }
    });
    a.join();
    b.join();
    // The flag may fall only after both writers are joined, and must fall before the reader is, or
    // that join would never return.
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(readerErrors.empty()) << readerErrors.front();
    EXPECT_EQ(run(*setup, "select count(*) from korax_pcp.inventario_contagem")[0][0].asInteger(),
              before + 4 * kRounds);
}

} // namespace
} // namespace korax::server::test
