#pragma once

#include "korax/server/export.h"

#include "korax/server/session.h"

#include <string>

namespace korax::server {

// Runs PostgreSQL's own SQL (no parameters, no rows) on a session of a PostgreSQL server, as
// its user: for the server's own administration and tests, never for the module's statements.
// Another kind of session: ORA-00900.
KORAX_SERVER_EXPORT void executePostgresSql(Session &session, const std::string &sql);

} // namespace korax::server
