#pragma once

// Targets a file writer must refuse, made in a test's own folder, and what is at a path, to
// show that a refused write left it as it was.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace korax::test {

// Kind, mode, device numbers and, for a regular file, the bytes; links are not followed.
struct PathState
{
    bool exists = false;
    mode_t mode = 0;
    dev_t device = 0;
    QByteArray bytes;
    bool operator==(const PathState &) const = default;
};

inline PathState stateOf(const QString &path)
{
    PathState state;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.exists = true;
    state.mode = st.st_mode;
    state.device = st.st_rdev;
    if (S_ISREG(st.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.bytes = file.readAll();
    }
    return state;
}

inline void writeBytes(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

struct RefusedTarget
{
    std::string name;
    QString path;
    std::string cause; // what the refusal says
};

// In `folder`: a pipe, a socket, a folder, a character device like /dev/null (only where this
// user may make one, as root can), a link to the pipe, a read-only file, a file and a new name
// in an embedded server's data folder, a file inside a PostgreSQL cluster, and a link into
// the embedded server's folder. Each path ends in `suffix` (".pdf", ".xlsx").
inline std::vector<RefusedTarget> makeRefusedTargets(const QString &folder, const QString &suffix)
{
    const QDir dir(folder);
    std::vector<RefusedTarget> targets;
    const QString fifo = dir.filePath("pipe" + suffix);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0)
        targets.push_back({"a pipe", fifo, "it is a pipe, not a file"});
    const QString socketPath = dir.filePath("socket" + suffix);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    if (fd >= 0 && size_t(socketName.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            targets.push_back({"a socket", socketPath, "it is a socket, not a file"});
    }
    if (fd >= 0)
        ::close(fd); // the socket's name stays in the folder
    dir.mkdir("folder" + suffix);
    targets.push_back({"a folder", dir.filePath("folder" + suffix), "it is a folder"});
    const QString device = dir.filePath("null" + suffix);
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back({"a device", device, "it is a device, not a file"});
    const QString link = dir.filePath("link-to-pipe" + suffix);
    if (QFile::link(fifo, link))
        targets.push_back({"a link to a pipe", link, "it is a pipe, not a file"});
    const QString readOnly = dir.filePath("read-only" + suffix);
    writeBytes(readOnly, "kept as it was", 0444);
    targets.push_back({"a read-only file", readOnly, "the file is read-only"});

    dir.mkdir("server");
    writeBytes(dir.filePath("server/catalogue.db"), "SQLite format 3");
    writeBytes(dir.filePath("server/korax_pcp.db"), "SQLite format 3");
    targets.push_back({"a server's schema file", dir.filePath("server/korax_pcp.db"),
                       "the folder holds a database server's files"});
    targets.push_back({"a new file in a server's folder", dir.filePath("server/new" + suffix),
                       "the folder holds a database server's files"});
    const QString intoServer = dir.filePath("link-into-server" + suffix);
    if (QFile::link(dir.filePath("server/korax_pcp.db"), intoServer))
        targets.push_back({"a link into a server's folder", intoServer, "the folder holds a database server's files"});
    dir.mkpath("cluster/global");
    dir.mkpath("cluster/base/5");
    writeBytes(dir.filePath("cluster/PG_VERSION"), "15\n");
    writeBytes(dir.filePath("cluster/global/pg_control"), "control");
    writeBytes(dir.filePath("cluster/base/5/1259"), "relation");
    targets.push_back({"a file of a PostgreSQL cluster", dir.filePath("cluster/base/5/1259"),
                       "the folder holds a database server's files"});
    return targets;
}

} // namespace korax::test
