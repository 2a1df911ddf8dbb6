#include "korax/db/servername.h"

#include "server_url.h"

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
    if (server.startsWith(QLatin1Char('/'))) {
        // The folder goes into the URL percent-encoded: none of its characters can add a
        // parameter of its own.
        return QStringLiteral("postgresql://?host=")
               + QString::fromLatin1(QUrl::toPercentEncoding(server, QByteArrayLiteral("/")));
    }
    throw std::invalid_argument("--server needs a postgresql:// URL or the absolute folder of the "
                                "server's socket");
}

} // namespace

bool isPostgresServerName(const QString &serverName)
{
    return serverName.startsWith(QLatin1String("postgresql://"))
           || serverName.startsWith(QLatin1String("postgres://"));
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
