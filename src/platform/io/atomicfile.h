#pragma once

#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include "writetarget.h"

#include <stdexcept>
#include <string>

namespace korax::io {

// A file that could not be written; what() is "cannot write FILE: CAUSE".
class FileWriteError : public std::runtime_error
{
public:
    FileWriteError(const QString &file, const std::string &cause)
        : std::runtime_error("cannot write " + file.toStdString() + ": " + cause), m_file(file), m_cause(cause)
    {
    }
    const QString &file() const { return m_file; }
    const std::string &cause() const { return m_cause; }

private:
    QString m_file;
    std::string m_cause;
};

// A file written the safe way: the bytes go to a temporary file beside the target,
// every write is checked (a short write is an error), and commit() flushes the file
// to the disk and renames it over the target. Until commit() succeeds, and after any
// failure, the target keeps what it held before and no temporary file stays behind.
// Only a regular file or a new name is a target (requireWritableTarget); open() and
// commit() both check it.
class AtomicFile : public QIODevice
{
public:
    enum class Access {
        Shared,   // a new file gets 0666 less the umask; a replaced file keeps its mode
        Private,  // 0600 whatever the umask: the file holds secrets
    };

    explicit AtomicFile(const QString &target, Access access = Access::Shared,
                        ReadOnlyFile readOnly = ReadOnlyFile::Refuse);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file and opens this device for writing. Throws FileWriteError.
    void open();
    // Flushes, syncs and renames over the target. Throws FileWriteError (the target is
    // left as it was).
    void commit();

    const QString &target() const { return m_target; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    void fail(const std::string &cause);
    void discard();
    [[noreturn]] void raise();

    QString m_target;
    Access m_access;
    ReadOnlyFile m_readOnly;
    std::string m_tempPath;
    std::string m_buffer;
    std::string m_error;  // first failure, empty while all is well
    int m_fd = -1;
};

} // namespace korax::io
