#include "oracledriver.h"

#include "oracleconnection.h"
#include "servercall.h"

#include "korax/db/paramlist.h"

#include <korax/server/session.h>

namespace korax::db {

QString OracleDriver::name() const
{
    return QStringLiteral("ORACLE");
}

std::unique_ptr<DriverConnection> OracleDriver::connect(const QStringList &params)
{
    const std::string name = paramListValue(params, QStringLiteral("SERVER NAME")).toStdString();
    const std::string user = paramListValue(params, QStringLiteral("USER NAME")).toStdString();
    const std::string password = paramListValue(params, QStringLiteral("PASSWORD")).toStdString();
    auto session = serverCall([&] { return server::Session::login(name, user, password); });
    return std::make_unique<OracleConnection>(std::move(session));
}

} // namespace korax::db
