#include "korax/db/database.h"

#include "korax/db/dataset.h"
#include "korax/db/dberror.h"
#include "korax/db/drivers.h"
#include "korax/db/paramlist.h"
#include "korax/db/session.h"

namespace korax::db {

Database::Database(QObject *parent)
    : QObject(parent)
{
    Session::named(m_sessionName).addDatabase(this);
}

Database::~Database()
{
    close();
    Session::named(m_sessionName).removeDatabase(this);
}

void Database::checkClosed(const char *what) const
{
    if (isConnected())
        throw DbError(QStringLiteral("Cannot %1 of an open database '%2'")
                          .arg(QLatin1String(what), m_databaseName));
}

void Database::setDatabaseName(const QString &name)
{
    checkClosed("change the name");
    m_databaseName = name;
}

void Database::setDriverName(const QString &name)
{
    checkClosed("change the driver");
    m_driverName = name;
}

void Database::setSessionName(const QString &name)
{
    checkClosed("change the session");
    Session::named(m_sessionName).removeDatabase(this);
    m_sessionName = Session::named(name).name();
    Session::named(m_sessionName).addDatabase(this);
}

void Database::setParams(const QStringList &lines)
{
    checkClosed("replace the parameters");
    m_params = lines;
}

QString Database::paramValue(const QString &name) const
{
    return paramListValue(m_params, name);
}

// Two open databases of one name would make the alias ambiguous.
void Database::checkUniqueName() const
{
    if (m_databaseName.isEmpty())
        return;
    for (Database *other : Session::named(m_sessionName).databases()) {
        if (other != this && other->isConnected()
            && other->databaseName().compare(m_databaseName, Qt::CaseInsensitive) == 0)
            throw DbError(QStringLiteral("Duplicate database name '%1'").arg(m_databaseName));
    }
}

void Database::open()
{
    if (isConnected())
        return;
    checkUniqueName();
    QStringList loginParams = m_params;
    if (m_loginPrompt && m_loginHandler)
        m_loginHandler(*this, loginParams);
    std::shared_ptr<DriverConnection> connection = Drivers::find(m_driverName)->connect(loginParams);
    m_handle = HandleTable::add(m_sessionName, connection);
    m_connection = std::move(connection);
    m_ownsHandle = true;
    emit connectedChanged(true);
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::attach(ConnectionHandle handle)
{
    checkClosed("attach a handle to");
    checkUniqueName();
    m_connection = HandleTable::connection(handle, m_sessionName);
    m_handle = handle;
    m_ownsHandle = false;
    emit connectedChanged(true);
}

void Database::close()
{
    if (!isConnected())
        return;
    closeDataSets();
    if (m_ownsHandle)
        HandleTable::close(m_handle);
    m_connection.reset();
    m_handle = 0;
    m_ownsHandle = false;
    emit connectedChanged(false);
}

void Database::closeDataSets()
{
    // Closing unregisters, so work on a copy.
    const QList<QPointer<DataSet>> dataSets = m_dataSets;
    for (const QPointer<DataSet> &dataSet : dataSets) {
        if (dataSet) {
            dataSet->close();
            dataSet->releaseConnection();
        }
    }
    m_dataSets.clear();
}

QString Database::userName() const
{
    return m_connection ? m_connection->userName() : QString();
}

void Database::cancel()
{
    if (const std::shared_ptr<DriverConnection> connection = m_connection)
        connection->cancel();
}

DriverConnection &Database::connection()
{
    open();
    return *m_connection;
}

void Database::registerDataSet(DataSet *dataSet)
{
    if (!m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
}

void Database::unregisterDataSet(DataSet *dataSet)
{
    m_dataSets.removeAll(dataSet);
}

QList<DataSet *> Database::dataSets() const
{
    QList<DataSet *> result;
    for (const QPointer<DataSet> &dataSet : m_dataSets) {
        if (dataSet)
            result.append(dataSet.data());
    }
    return result;
}

} // namespace korax::db
