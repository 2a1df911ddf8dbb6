#pragma once

#include "korax/server/export.h"

#include <string>

namespace korax::server {

// A server's address: the data directory of an embedded server, or the "postgresql://" (or
// "postgres://") URL of a PostgreSQL server. The calls taking an address (log-in, users,
// settings) route by it.
KORAX_SERVER_EXPORT bool isPostgresAddress(const std::string &address);

// The address of a PostgreSQL server given by its URL or by the absolute folder of its Unix
// socket (a URL whose host is that folder). Anything else: ORA-12154.
KORAX_SERVER_EXPORT std::string postgresAddress(const std::string &urlOrSocketFolder);

} // namespace korax::server
