#include "failingconnection.h"

#include "korax/db/dberror.h"

std::unique_ptr<korax::db::DriverStatement> FailingConnection::prepare(const QString &sql)
{
    if (!m_fragment.isEmpty() && sql.contains(m_fragment, Qt::CaseInsensitive))
        throw korax::db::DbError(QStringLiteral("ORA-00942: table or view does not exist"), 942);
    return m_connection->prepare(sql);
}
