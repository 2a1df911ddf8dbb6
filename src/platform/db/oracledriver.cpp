#include "oracledriver.h"

#include "oracleconnection.h"
#include "servercall.h"

#include "korax/db/paramlist.h"
#include "korax/db/servername.h"

#include <korax/server/pg_server.h>

namespace korax::db {

QString OracleDriver::name() const
{
    return QStringLiteral("ORACLE");
}

std::unique_ptr<DriverConnection> OracleDriver::connect(const QStringList &params)
{
    const QString serverName = paramListValue(params, QStringLiteral("SERVER NAME"));
    const std::string name = serverName.toStdString();
    const std::string user = paramListValue(params, QStringLiteral("USER NAME")).toStdString();
    const std::string password = paramListValue(params, QStringLiteral("PASSWORD")).toStdString();
    auto session = serverCall([&]() -> std::unique_ptr<server::Session> {
        if (isPostgresServerName(serverName))
            return server::loginPg(name, user, password);
        return server::Session::login(name, user, password);
    });
    return std::make_unique<OracleConnection>(std::move(session));
}

} // namespace korax::db
