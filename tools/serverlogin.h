#pragma once

#include "usageerror.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

// The log-in every tool takes: passwords not given on the command line come from the
// environment (KORAX_PASSWORD, KORAX_ROLE_PASSWORD), then everything is checked and the
// data directory made absolute. Throws UsageError naming what is missing.
inline void completeServerLogin(QString &dataDir, const QString &user, QString &password, bool passwordGiven,
                                QString &rolePassword, const QString &environmentPassword,
                                const QString &environmentRolePassword)
{
    if (!passwordGiven)
        password = environmentPassword;
    rolePassword = environmentRolePassword;
    if (dataDir.isEmpty())
        throw UsageError("--data DIR is required");
    if (!QFileInfo(dataDir).isDir())
        throw UsageError("no server data directory at " + dataDir.toStdString());
    if (user.isEmpty())
        throw UsageError("--user U is required");
    if (password.isEmpty())
        throw UsageError("no password: give --password or set KORAX_PASSWORD");
    if (rolePassword.isEmpty())
        throw UsageError("no role password: set KORAX_ROLE_PASSWORD");
    dataDir = QDir(dataDir).absolutePath();
}
