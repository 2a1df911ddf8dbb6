#pragma once

#include "korax/server/export.h"

#include "korax/server/session.h"

#include <memory>
#include <string>

namespace korax::server {

// The settings of a PostgreSQL server made by initServer (see settings.h), set by its owner.
// `server` is a "postgresql://" URL or a socket folder.
KORAX_SERVER_EXPORT void setPgRoleRequired(const std::string &server, bool required);
KORAX_SERVER_EXPORT void setPgClockOffsetDays(const std::string &server, double days);

// Adds a plant user (a login role) to a PostgreSQL server. Existing role: ORA-01920.
KORAX_SERVER_EXPORT void createPgUser(const std::string &server, const std::string &user,
                                      const std::string &password);

// A plant user's session on a PostgreSQL server; its statements are the module's Oracle
// dialect, as on the embedded server. Refused log-in: ORA-01017; a server that cannot be
// reached: ORA-12154.
KORAX_SERVER_EXPORT std::unique_ptr<Session> loginPg(const std::string &server,
                                                     const std::string &user,
                                                     const std::string &password);

// Runs PostgreSQL's own SQL (no parameters, no rows) on a session of loginPg, as its user:
// for the server's own administration and tests, never for the module's statements.
// Another kind of session: ORA-00900.
KORAX_SERVER_EXPORT void executePostgresSql(Session &session, const std::string &sql);

} // namespace korax::server
