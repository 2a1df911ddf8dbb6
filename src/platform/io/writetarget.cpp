#include "writetarget.h"

#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace korax::io {

namespace {

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The embedded server keeps its catalogue.db beside the schema files (server/src/storage.cpp);
// a PostgreSQL cluster has PG_VERSION and global/pg_control at its top, the files below.
bool isServerDataFolder(const QString &folder)
{
    QDir dir(folder);
    if (isRegularFile(dir.filePath(QStringLiteral("catalogue.db"))))
        return true;
    do {
        if (isRegularFile(dir.filePath(QStringLiteral("PG_VERSION")))
            && isRegularFile(dir.filePath(QStringLiteral("global/pg_control"))))
            return true;
    } while (dir.cdUp());
    return false;
}

std::string typeRefusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

} // namespace

std::string refusalToWrite(const QString &target, ReadOnlyFile readOnly)
{
    if (target.isEmpty())
        return "no file name given";
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return typeRefusal(st.st_mode);
    // Write permission for this user; root may write anything, so a file without any write
    // bit counts as read-only for root too.
    if (exists && readOnly == ReadOnlyFile::Refuse
        && (::access(name.constData(), W_OK) != 0 || (st.st_mode & 0222) == 0))
        return "the file is read-only";
    // The folder the file lands in, and the one a link at the target leads to.
    const QFileInfo info(target);
    QStringList folders{QFileInfo(info.absolutePath()).canonicalFilePath()};
    if (exists)
        folders.append(QFileInfo(info.canonicalFilePath()).absolutePath());
    for (const QString &folder : folders)
        if (!folder.isEmpty() && isServerDataFolder(folder))
            return "the folder holds a database server's files";
    return {};
}

void requireWritableTarget(const QString &target, ReadOnlyFile readOnly)
{
    const std::string refusal = refusalToWrite(target, readOnly);
    if (!refusal.empty())
        throw FileWriteError(target, refusal);
}

} // namespace korax::io
