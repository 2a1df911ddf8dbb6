#include "korax/db/servername.h"

#include "server_url.h"

#include <korax/server/address.h>

#include <QUrl>

#include <stdexcept>

namespace korax::db {

namespace {

QString postgresServerName(const QString &server)
{
    if (isPostgresServerName(server)) {
        if (korax::server::tool::urlHoldsPassword(server.toStdString()))
            throw std::invalid_argument("the --server URL may not hold a password: give the user's "
                                        "password as its own option");
        return server;
    }
    if (server.startsWith(QLatin1Char('/')))
        return QString::fromStdString(korax::server::postgresAddress(server.toStdString()));
    throw std::invalid_argument("--server needs a postgresql:// URL or the absolute folder of the "
                                "server's socket");
}

} // namespace

bool isPostgresServerName(const QString &serverName)
{
    return korax::server::isPostgresAddress(serverName.toStdString());
}

QString serverNameOf(const QString &dataDir, const QString &server)
{
    if (!dataDir.isEmpty() && !server.isEmpty())
        throw std::invalid_argument("give --data DIR or --server URL, not both");
    if (!server.isEmpty())
        return postgresServerName(server);
    if (dataDir.isEmpty())
        throw std::invalid_argument("--data DIR or --server URL is required");
    if (isPostgresServerName(dataDir))
        throw std::invalid_argument("--data names a data directory; give a PostgreSQL server with --server URL");
    return dataDir;
}

} // namespace korax::db
