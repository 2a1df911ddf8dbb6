#pragma once

#include "modulesettings.h"
#include "tempserver.h"

#include "korax/db/handletable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace korax::db {
class Database;
}

// One small demo server per test program, in a temporary directory removed at exit.
class ServerFixture
{
public:
    static const ServerFixture &instance();

    QString dataDir() const { return m_server.dataDir(); }
    QString user() const { return m_server.user(); }
    QString password() const { return m_server.password(); }
    QString rolePassword() const { return m_server.rolePassword(); }

    QStringList loginParams() const { return m_server.loginParams(); }
    // What the module would read from its settings file for this server.
    korax::data::ModuleSettings settings() const;

private:
    ServerFixture();
    const korax::test::TempServer &m_server;
};

// A connection of the host's own, as the ERP holds it: logged in under the alias
// "Host_Base" of the default session.
class HostConnection
{
public:
    HostConnection();
    ~HostConnection();

    korax::db::ConnectionHandle handle() const;
    korax::db::Database &database() { return *m_database; }

    // Rows of the session table: name, c_value, n_value.
    void writeSessionRows(const std::vector<std::pair<QString, QString>> &nameAndValue);
    void execute(const QString &sql);
    // "name=c_value" of every row of the host's session table, in n_value order.
    QStringList sessionRows();

private:
    std::unique_ptr<korax::db::Database> m_database;
};
