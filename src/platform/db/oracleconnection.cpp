#include "oracleconnection.h"

#include "oraclestatement.h"
#include "servercall.h"

#include "korax/db/statementprogress.h"

namespace korax::db {

OracleConnection::OracleConnection(std::unique_ptr<server::Session> session)
    : m_session(std::move(session))
{
    m_session->setProgressHook([this] {
        if (const StatementProgressHandler &handler = statementProgressHandler())
            handler([this] { cancel(); });
    });
}

std::unique_ptr<DriverStatement> OracleConnection::prepare(const QString &sql)
{
    auto statement = serverCall([&] { return m_session->prepare(sql.toStdString()); });
    return std::make_unique<OracleStatement>(std::move(statement));
}

QString OracleConnection::userName() const
{
    return QString::fromStdString(m_session->user());
}

void OracleConnection::cancel()
{
    m_session->cancel();
}

} // namespace korax::db
