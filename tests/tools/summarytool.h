#pragma once

// inventory-summary, built beside the test program, run as a user of a test server.

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <string>

// Runs the tool with `arguments` (the server, the user, the inventory, the files) and the
// role password in its environment; "" when it succeeded, else what went wrong.
inline std::string runInventorySummary(const QStringList &arguments, const QString &rolePassword)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KORAX_ROLE_PASSWORD", rolePassword);
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + "/inventory-summary", arguments);
    if (!process.waitForFinished(240000))
        return process.errorString().toStdString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError()).toStdString();
    return {};
}
