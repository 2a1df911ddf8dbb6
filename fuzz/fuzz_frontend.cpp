// The front end alone: any bytes up to 10 MB give either SQLite text that is one
// statement (never a second one smuggled in) or an error with a catalogued code and
// the position in the text where reading stopped. The emitted statement then runs on
// the small in-memory server (binds NULL, a bounded number of engine steps, changes
// rolled back), so the dialect's functions meet what the emitter gives them.
// Anything else stops the run.
#include "fixture.h"

#include "ora_errors.h"
#include "translator.h"

#include <sqlite3.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using korax::server::dialect::Translation;

// Engine steps one statement may take before it is stopped (a recursive query never ends).
constexpr int kStepBudget = 200;

int stopAfterBudget(void *calls)
{
    return ++*static_cast<int *>(calls) > kStepBudget;
}

void run(sqlite3 *db, sqlite3_stmt *st)
{
    int calls = 0;
    sqlite3_progress_handler(db, 1000, stopAfterBudget, &calls);
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    for (int rows = 0; rows < 1000 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sqlite3_column_text(st, c);
    }
    sqlite3_finalize(st);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
}

void requireOneStatementAndRun(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, &tail);
    if (rc != SQLITE_OK || !tail || !st) {
        sqlite3_finalize(st);
        return;  // the engine refuses it: the statement fails, nothing else runs
    }
    for (const char *rest = tail; *rest; ++rest) {
        if (!std::isspace(static_cast<unsigned char>(*rest))) {
            std::fprintf(stderr, "emitted text holds more than one statement: %s\n", sql.c_str());
            std::abort();
        }
    }
    run(db, st);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 10 * 1024 * 1024)
        return -1;
    static korax::server::dialect::test::Fixture f;
    const std::string sql(reinterpret_cast<const char *>(data), size);
    try {
        const Translation t = korax::server::dialect::translate(sql, f.catalogue);
        if (t.kind == Translation::Kind::Query || t.kind == Translation::Kind::Dml)
            requireOneStatementAndRun(f.db, t.sql);
        for (const Translation::BlockItem &item : t.block) {
            if (!item.isCall)
                requireOneStatementAndRun(f.db, item.sql);
            for (const std::string &argument : item.argumentSql)
                requireOneStatementAndRun(f.db, "SELECT " + argument);
        }
        // The same tree written for PostgreSQL: whatever SQLite took, the other emitter
        // writes too (no server to run it here).
        const Translation pg = korax::server::dialect::translate(sql, f.catalogue,
                                                                 korax::server::dialect::Engine::Postgres);
        if (pg.kind != t.kind || pg.paramNames != t.paramNames || pg.columnNames != t.columnNames) {
            std::fprintf(stderr, "the two emitters read the statement differently\n");
            std::abort();
        }
    } catch (const korax::server::Error &e) {
        if (std::strcmp(korax::server::oraText(static_cast<korax::server::Ora>(e.code())), "unknown error") == 0) {
            std::fprintf(stderr, "uncatalogued error: %s\n", e.what());
            std::abort();
        }
        if (e.offset() < 0 || static_cast<std::size_t>(e.offset()) > size) {
            std::fprintf(stderr, "error without a position in the text: %s\n", e.what());
            std::abort();
        }
    }
    return 0;
}
