#pragma once

#include "korax/db/driver.h"
#include "korax/db/export.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace korax::db {

class Session;

// A connection as a 32-bit id: the host hands it to the module, which attaches its
// own Database to it. Ids are never reused within the process.
using ConnectionHandle = std::uint32_t;

// The process-wide table of open connections. Each entry belongs to the session
// that opened it; only databases of that session may attach to it.
class KORAX_DB_EXPORT HandleTable
{
public:
    // Logs in with the driver and "NAME=value" parameters and registers the
    // connection; the table keeps it until close(handle).
    static ConnectionHandle open(const Session &session, const QStringList &params,
                                 const QString &driverName = QStringLiteral("ORACLE"));
    // Removes the entry. Databases already attached keep their connection.
    static void close(ConnectionHandle handle);
    static bool contains(ConnectionHandle handle);

    // The connection behind a handle, for a database of sessionName.
    // Unknown handle or another session's handle: DbError.
    static std::shared_ptr<DriverConnection> connection(ConnectionHandle handle,
                                                        const QString &sessionName);
    static ConnectionHandle add(const QString &sessionName,
                                std::shared_ptr<DriverConnection> connection);
};

} // namespace korax::db
