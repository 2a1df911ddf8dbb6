#include "korax/db/servername.h"

#include <korax/server/address.h>

#include <QUrl>

#include <stdexcept>

namespace korax::db {

namespace {

// libpq's URL: scheme://[user[:password]@][hosts][/database][?name=value&...]
bool holdsPassword(const QString &url)
{
    const qsizetype start = url.indexOf(QLatin1String("://")) + 3;
    qsizetype end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?')}) {
        const qsizetype at = url.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString authority = url.mid(start, end - start);
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0 && authority.left(at).contains(QLatin1Char(':')))
        return true;

    const qsizetype query = url.indexOf(QLatin1Char('?'), start);
    if (query < 0)
        return false;
    const QStringList pairs = url.mid(query + 1).split(QLatin1Char('&'));
    for (const QString &pair : pairs) {
        const QString name = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 0, 0).toUtf8());
        if (name.trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString postgresServerName(const QString &server)
{
    if (isPostgresServerName(server)) {
        if (holdsPassword(server))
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
