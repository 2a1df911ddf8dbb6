#pragma once

#include "hostoptions.h"

#include "korax/db/handletable.h"

#include <QString>

#include <memory>

namespace korax::db {
class Database;
}

// The host's own server session, set up as the ERP sets up its sessions: logged in, role
// enabled, language settings and company set.
class HostSession
{
public:
    HostSession(const HostOptions &options, const QString &rolePassword);
    ~HostSession();

    korax::db::ConnectionHandle handle() const;
    korax::db::Database &database() { return *m_database; }

    // The parameters the module takes over, as "*BDE*" rows of the session table (private
    // to this server session). Never the password.
    void writeSessionRows();

private:
    void execute(const QString &sql);

    HostOptions m_options;
    std::unique_ptr<korax::db::Database> m_database;
};
