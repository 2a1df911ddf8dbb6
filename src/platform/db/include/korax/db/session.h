#pragma once

#include "korax/db/export.h"

#include <QList>
#include <QString>

namespace korax::db {

class Database;

// A named group of databases. Queries find their database by name through their
// session; connection handles may only be shared within one session. Sessions
// are created on first use and live as long as the process.
class KORAX_DB_EXPORT Session
{
public:
    static Session &defaultSession(); // "Default"
    static Session &named(const QString &name);

    QString name() const { return m_name; }

    // Case-insensitive; a connected database wins over closed ones of the same name.
    Database *findDatabase(const QString &databaseName) const;
    // Unknown name: DbError.
    Database &databaseByName(const QString &databaseName) const;
    QList<Database *> databases() const { return m_databases; }

    // Databases register themselves.
    void addDatabase(Database *database);
    void removeDatabase(Database *database);

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

private:
    explicit Session(const QString &name);
    friend struct SessionRegistry;

    QString m_name;
    QList<Database *> m_databases;
};

} // namespace korax::db
