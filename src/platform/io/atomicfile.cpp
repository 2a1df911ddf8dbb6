#include "atomicfile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korax::io {

namespace {

constexpr size_t BufferSize = 64 * 1024;

std::string errnoText(int error)
{
    return std::strerror(error);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

AtomicFile::AtomicFile(const QString &target, Access access, ReadOnlyFile readOnly)
    : m_target(target), m_access(access), m_readOnly(readOnly)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::open()
{
    requireWritableTarget(m_target, m_readOnly);
    const QFileInfo info(m_target);
    m_tempPath = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                   + QStringLiteral(".XXXXXX"))
                     .toStdString();
    m_fd = ::mkostemp(m_tempPath.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        m_tempPath.clear();
        throw FileWriteError(m_target, errnoText(error));
    }
    mode_t mode = 0600;
    if (m_access == Access::Shared) {
        struct stat old {};
        mode = ::stat(QFile::encodeName(m_target).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                           : (0666 & ~currentUmask());
    }
    if (::fchmod(m_fd, mode) != 0)
        fail(errnoText(errno));
    m_buffer.reserve(BufferSize);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!m_error.empty())
        raise();
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (!m_error.empty() || m_fd < 0)
        return -1;
    m_buffer.append(data, size_t(size));
    if (m_buffer.size() >= BufferSize && !flushBuffer())
        return -1;
    return size;
}

bool AtomicFile::flushBuffer()
{
    const char *p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing more is as bad as one that fails.
            fail(n < 0 ? errnoText(errno) : std::string("the disk took no more data"));
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    m_buffer.clear();
    return true;
}

void AtomicFile::fail(const std::string &cause)
{
    if (m_error.empty())
        m_error = cause;
}

void AtomicFile::commit()
{
    if (m_fd < 0)
        throw FileWriteError(m_target, "the file was not opened");
    if (m_error.empty() && flushBuffer()) {
        if (::fsync(m_fd) != 0)
            fail(errnoText(errno));
    }
    if (m_error.empty()) {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail(errnoText(errno));
    }
    // What came to the target while the file was written is refused as well.
    if (m_error.empty()) {
        const std::string refusal = refusalToWrite(m_target, m_readOnly);
        if (!refusal.empty())
            fail(refusal);
    }
    if (m_error.empty()
        && ::rename(m_tempPath.c_str(), QFile::encodeName(m_target).constData()) != 0)
        fail(errnoText(errno));
    if (!m_error.empty())
        raise();
    m_tempPath.clear();
    QIODevice::close();
    // The rename itself lasts once the folder is on the disk too.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    if (isOpen())
        QIODevice::close();
}

void AtomicFile::raise()
{
    const std::string cause = m_error;
    discard();
    throw FileWriteError(m_target, cause);
}

} // namespace korax::io
