#include "oracledriver.h"

#include "oracleconnection.h"
#include "servercall.h"

#include "korax/db/paramlist.h"

#include <korax/server/pg_server.h>

namespace korax::db {

namespace {

bool isPostgresServer(const std::string &serverName)
{
    return serverName.rfind("postgresql://", 0) == 0 || serverName.rfind("postgres://", 0) == 0;
}

} // namespace

QString OracleDriver::name() const
{
    return QStringLiteral("ORACLE");
}

std::unique_ptr<DriverConnection> OracleDriver::connect(const QStringList &params)
{
    const std::string dataDir = paramListValue(params, QStringLiteral("SERVER NAME")).toStdString();
    const std::string user = paramListValue(params, QStringLiteral("USER NAME")).toStdString();
    const std::string password = paramListValue(params, QStringLiteral("PASSWORD")).toStdString();
    auto session = serverCall([&]() -> std::unique_ptr<server::Session> {
        if (isPostgresServer(dataDir))
            return server::loginPg(dataDir, user, password);
        return server::Session::login(dataDir, user, password);
    });
    return std::make_unique<OracleConnection>(std::move(session));
}

} // namespace korax::db
