#pragma once

#include "korax/db/export.h"

#include <QString>

namespace korax::db {

// A connection's "SERVER NAME": an embedded server's data directory, or a PostgreSQL server as
// a postgresql:// (or postgres://) URL.
KORAX_DB_EXPORT bool isPostgresServerName(const QString &serverName);

// The "SERVER NAME" of a program pointed at a server by `--data DIR` or `--server URL`,
// exactly one of the two. URL is a postgresql:// URL, or the absolute folder of the server's
// Unix socket (as korax-server takes it), which becomes the URL naming that folder. A URL may
// not hold a password: the server name is shown and stored, and the password has its own
// option. A data directory is taken as given. Throws std::invalid_argument saying what is
// wrong, never repeating the URL.
KORAX_DB_EXPORT QString serverNameOf(const QString &dataDir, const QString &server);

} // namespace korax::db
