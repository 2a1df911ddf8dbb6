#pragma once

// SQLite's error messages in Oracle's words.

#include "ora_errors.h"

#include <functional>
#include <string>
#include <string_view>

namespace korax::server::sqlite {

// The schema (Oracle spelling, upper case) holding a table SQLite names in a
// constraint message; "" when unknown.
using SchemaOfTable = std::function<std::string(std::string_view table)>;

// no such table -> ORA-00942, no such column -> ORA-00904, syntax -> ORA-00933 /
// ORA-00936, UNIQUE -> ORA-00001, NOT NULL -> ORA-01400, ...; a message that
// already starts with "ORA-" (raised by a function) keeps its code and text.
// Names of the server's own making (routines registered as schema__package__name)
// read as the dotted names the statement wrote.
Error fromSqlite(int rc, const char *message, const SchemaOfTable &schemaOf = {});

} // namespace korax::server::sqlite
