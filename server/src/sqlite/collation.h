#pragma once

// The collation ORDER BY gives text: the session's NLS_SORT read at each comparison,
// so a statement prepared once sorts as the session sorts when it runs.

struct sqlite3;

namespace korax::server::sqlite {

class FunctionContext;

// The name the emitted ORDER BY uses: "x COLLATE ORA_SORT".
inline constexpr const char *kSortCollation = "ORA_SORT";

// false when SQLite or ICU refused it.
bool registerSortCollation(sqlite3 *db, FunctionContext *context);

} // namespace korax::server::sqlite
