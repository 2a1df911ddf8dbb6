#include "replacefile.h"

#include "officeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korax::office {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw OfficeError(message.toStdString());
}

} // namespace

void requireWorkbookTarget(const QString &target, io::ReadOnlyFile readOnly)
{
    const std::string refusal = io::refusalToWrite(target, readOnly);
    if (!refusal.empty())
        fail(QStringLiteral("Cannot write '%1': %2.").arg(target, QString::fromStdString(refusal)));
}

QString reserveTemporaryBeside(const QString &target)
{
    if (target.trimmed().isEmpty())
        fail(QStringLiteral("No file name was given."));
    requireWorkbookTarget(target, io::ReadOnlyFile::Refuse);
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        fail(QStringLiteral("The folder '%1' does not exist.").arg(folder.path()));
    QTemporaryFile reserved(folder.filePath(QStringLiteral(".~%1.XXXXXX").arg(info.fileName())));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        fail(QStringLiteral("Cannot write in the folder '%1': %2").arg(folder.path(), reserved.errorString()));
    return reserved.fileName();
}

void replaceWithTemporary(const QString &temporary, const QString &target)
{
    try {
        requireWorkbookTarget(target, io::ReadOnlyFile::Refuse);
    } catch (const OfficeError &) {
        QFile::remove(temporary);
        throw;
    }
    // A new file gets the usual mode, a replaced one keeps its own.
    const QFileInfo old(target);
    if (old.exists()) {
        QFile::setPermissions(temporary, QFile::permissions(target));
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(temporary).constData(), 0666 & ~mask);
    }
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        fail(QStringLiteral("Cannot replace '%1': %2").arg(target, reason));
    }
}

} // namespace korax::office
