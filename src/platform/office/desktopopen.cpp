#include "desktopopen.h"

#include "officeerror.h"

#include <childenvironment.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace korax::office {

void openWithDefaultApplication(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw OfficeError(QStringLiteral("'%1' does not exist.").arg(path).toStdString());
    // KORAX_OPEN_PROGRAM names another opener (a desktop without xdg-utils, or tests).
    QString opener = qEnvironmentVariable("KORAX_OPEN_PROGRAM");
    if (opener.isEmpty())
        opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QFileInfo(opener).isExecutable())
        throw OfficeError("No application is set up to open files on this desktop (xdg-open not found).");
    // The path goes as one argument, never through a shell.
    QProcess process;
    process.setProcessEnvironment(korax::process::childEnvironment());
    process.start(opener, {QFileInfo(path).absoluteFilePath()});
    if (!process.waitForStarted() || !process.waitForFinished(30'000))
        throw OfficeError(QStringLiteral("'%1' did not finish.").arg(opener).toStdString());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw OfficeError(QStringLiteral("No application could open '%1'.").arg(path).toStdString());
}

} // namespace korax::office
