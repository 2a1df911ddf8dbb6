#include "korax/db/session.h"

#include "korax/db/database.h"
#include "korax/db/dberror.h"

#include <map>
#include <memory>

namespace korax::db {

struct SessionRegistry
{
    std::map<QString, std::unique_ptr<Session>> byName; // upper-case names

    Session &get(const QString &name)
    {
        const QString key = name.trimmed().toUpper();
        auto &slot = byName[key];
        if (!slot)
            slot.reset(new Session(name.trimmed()));
        return *slot;
    }
};

namespace {

// Never destroyed: databases owned by the host's or the module's objects may
// unregister during process exit, after the library's statics are gone.
SessionRegistry &registry()
{
    static SessionRegistry *instance = new SessionRegistry;
    return *instance;
}

} // namespace

Session::Session(const QString &name)
    : m_name(name)
{
}

Session &Session::defaultSession()
{
    return registry().get(QStringLiteral("Default"));
}

Session &Session::named(const QString &name)
{
    if (name.trimmed().isEmpty())
        return defaultSession();
    return registry().get(name);
}

Database *Session::findDatabase(const QString &databaseName) const
{
    Database *found = nullptr;
    for (Database *database : m_databases) {
        if (database->databaseName().compare(databaseName, Qt::CaseInsensitive) != 0)
            continue;
        if (database->isConnected())
            return database;
        if (!found)
            found = database;
    }
    return found;
}

Database &Session::databaseByName(const QString &databaseName) const
{
    if (Database *database = findDatabase(databaseName))
        return *database;
    throw DbError(QStringLiteral("Database '%1' not found in session '%2'").arg(databaseName, m_name));
}

void Session::addDatabase(Database *database)
{
    if (!m_databases.contains(database))
        m_databases.append(database);
}

void Session::removeDatabase(Database *database)
{
    m_databases.removeAll(database);
}

} // namespace korax::db
