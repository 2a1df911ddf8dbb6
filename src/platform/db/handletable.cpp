/*
 * Maps numeric handles to driver connections, so that a connection opened in one place can be
 * taken up elsewhere by its number. Each entry records its session name, and connection() refuses
 * a handle requested under a different one. The table shares ownership: erasing an entry drops
 * only the table's reference, and the connection lives on while someone else holds it.
 */
#include "korax/db/handletable.h"

#include "korax/db/dberror.h"
#include "korax/db/drivers.h"
#include "korax/db/session.h"

#include <map>

namespace korax::db {
namespace {

struct Entry
{
    QString sessionName;
    std::shared_ptr<DriverConnection> connection;
};

struct Table
{
    std::map<ConnectionHandle, Entry> entries;
    ConnectionHandle lastHandle = 0;
};

// Never destroyed, so a database closed during process exit still finds it.
Table &table()
{
    static Table *instance = new Table;
    return *instance;
}

} // namespace

ConnectionHandle HandleTable::open(const Session &session, const QStringList &params,
                                   const QString &driverName)
{
    std::shared_ptr<DriverConnection> connection = Drivers::find(driverName)->connect(params);
    return add(session.name(), std::move(connection));
}

void HandleTable::close(ConnectionHandle handle)
{
    // A handle that is not in the table is ignored.
    table().entries.erase(handle);
}

bool HandleTable::contains(ConnectionHandle handle)
{
    return table().entries.count(handle) != 0;
}

std::shared_ptr<DriverConnection> HandleTable::connection(ConnectionHandle handle,
                                                          const QString &sessionName)
{
    const auto &entries = table().entries;
    const auto it = entries.find(handle);
    if (it == entries.end())
        throw DbError(QStringLiteral("Invalid database handle %1").arg(handle));
    if (it->second.sessionName.compare(sessionName, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Database handle owned by a different session"));
    return it->second.connection;
}

ConnectionHandle HandleTable::add(const QString &sessionName,
                                  std::shared_ptr<DriverConnection> connection)
{
    Table &t = table();
    // Closing does not give a number back: after 1 and 2 are handed out and 2 is closed, the next
    // is 3.
    ConnectionHandle handle = ++t.lastHandle;
    if (handle == 0) // 0 means "no connection"
        handle = ++t.lastHandle;
    t.entries[handle] = Entry{sessionName, std::move(connection)};
    return handle;
}

} // namespace korax::db
