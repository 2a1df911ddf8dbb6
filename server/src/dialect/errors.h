#pragma once

// SQLite's error messages in Oracle's words.

#include "korax/server/error.h"

namespace korax::server::dialect {

// no such table -> ORA-00942, no such column -> ORA-00904, syntax -> ORA-00933 /
// ORA-00936, UNIQUE -> ORA-00001, NOT NULL -> ORA-01400, ...; a message that
// already starts with "ORA-" (raised by a function) keeps its code and text.
Error fromSqlite(int rc, const char *message);

} // namespace korax::server::dialect
