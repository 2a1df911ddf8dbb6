// The front end alone: any bytes up to 10 MB give either SQLite text that is one
// statement (never a second one smuggled in) or an error with a catalogued code and
// the position in the text where reading stopped.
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

void requireOneStatement(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, &tail);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK || !tail)
        return;  // the engine refuses it: the statement fails, nothing else runs
    for (; *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail))) {
            std::fprintf(stderr, "emitted text holds more than one statement: %s\n", sql.c_str());
            std::abort();
        }
    }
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
            requireOneStatement(f.db, t.sql);
        for (const Translation::BlockItem &item : t.block) {
            if (!item.isCall)
                requireOneStatement(f.db, item.sql);
            for (const std::string &argument : item.argumentSql)
                requireOneStatement(f.db, "SELECT " + argument);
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
