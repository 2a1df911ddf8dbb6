#pragma once

#include "usageerror.h"

#include "korax/db/servername.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <stdexcept>

// The log-in every tool takes: the server from --data DIR or --server URL (one of the two),
// passwords not given on the command line from the environment (KORAX_PASSWORD,
// KORAX_ROLE_PASSWORD). Everything is checked and a data directory made absolute; serverName
// becomes the connection's "SERVER NAME". Throws UsageError naming what is missing.
inline void completeServerLogin(QString &serverName, const QString &dataDir, const QString &server,
                                const QString &user, QString &password, bool passwordGiven,
                                QString &rolePassword, const QString &environmentPassword,
                                const QString &environmentRolePassword)
{
    if (!passwordGiven)
        password = environmentPassword;
    rolePassword = environmentRolePassword;
    try {
        serverName = korax::db::serverNameOf(dataDir, server);
    } catch (const std::invalid_argument &error) {
        throw UsageError(error.what());
    }
    if (server.isEmpty()) {
        if (!QFileInfo(dataDir).isDir())
            throw UsageError("no server data directory at " + dataDir.toStdString());
        serverName = QDir(dataDir).absolutePath();
    }
    if (user.isEmpty())
        throw UsageError("--user U is required");
    if (password.isEmpty())
        throw UsageError("no password: give --password or set KORAX_PASSWORD");
    if (rolePassword.isEmpty())
        throw UsageError("no role password: set KORAX_ROLE_PASSWORD");
}
