// The server's statement path: any text up to 64 KB is translated and, when it
// translates, run on a small in-memory server. Errors are fine; crashes, hangs and
// undefined behaviour are not.
#include "fixture.h"

#include "korax/server/error.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// Stops a statement after about ten million steps of SQLite's machine.
int stopLongRuns(void *counter)
{
    return ++*static_cast<int *>(counter) > 10000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 64 * 1024)
        return -1;
    const std::string sql(reinterpret_cast<const char *>(data), size);
    korax::server::dialect::test::Fixture f;
    int steps = 0;
    sqlite3_progress_handler(f.db, 1000, stopLongRuns, &steps);
    // A block's loop may run no statement at all (LOOP NULL; END LOOP): cancelled after
    // a hundred thousand turns, as a user would cancel it.
    int turns = 0;
    f.cancelled = [&turns] { return ++turns > 100000; };
    try {
        f.query(sql);
    } catch (const korax::server::Error &) {
    } catch (const std::runtime_error &) {
    }
    return 0;
}
