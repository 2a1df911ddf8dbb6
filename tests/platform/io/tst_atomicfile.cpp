#include "filesizelimit.h"

#include <atomicfile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using korax::io::AtomicFile;
using korax::io::FileWriteError;
using korax::test::FileSizeLimit;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

void writeFile(const QString &path, const QByteArray &bytes, AtomicFile::Access access = AtomicFile::Access::Shared)
{
    AtomicFile file(path, access);
    file.open();
    file.write(bytes);
    file.commit();
}

class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(umask(mask)) {}
    ~Umask() { umask(m_old); }

private:
    mode_t m_old;
};

TEST(AtomicFile, replacesTheTargetOnlyOnCommitAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    writeFile(path, "old");
    {
        AtomicFile file(path);
        file.open();
        file.write(QByteArray(200000, 'x'));
        EXPECT_EQ(readAll(path), "old");  // not yet
    }  // dropped without commit
    EXPECT_EQ(readAll(path), "old");
    writeFile(path, QByteArray(200000, 'y'));
    EXPECT_EQ(readAll(path), QByteArray(200000, 'y'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

TEST(AtomicFile, aShortWriteIsAnErrorThatKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    writeFile(path, "the good one");
    AtomicFile file(path);
    file.open();
    {
        const FileSizeLimit limit(100000);  // the disk fills up half way
        file.write(QByteArray(150000, 'x'));
        try {
            file.commit();
            FAIL() << "a truncated file was committed";
        } catch (const FileWriteError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
        }
    }
    EXPECT_EQ(readAll(path), "the good one");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

TEST(AtomicFile, permissionsFollowTheAccessAndTheUmask)
{
    QTemporaryDir dir;
    {
        const Umask mask(0);
        writeFile(dir.filePath("secret.ini"), "x", AtomicFile::Access::Private);
        EXPECT_EQ(modeOf(dir.filePath("secret.ini")), mode_t(0600));
    }
    {
        const Umask mask(022);
        writeFile(dir.filePath("shared.pdf"), "x");
        EXPECT_EQ(modeOf(dir.filePath("shared.pdf")), mode_t(0644));
        chmod(QFile::encodeName(dir.filePath("shared.pdf")).constData(), 0640);
        writeFile(dir.filePath("shared.pdf"), "y");  // a replaced file keeps its mode
        EXPECT_EQ(modeOf(dir.filePath("shared.pdf")), mode_t(0640));
    }
}

TEST(AtomicFile, aFolderThatCannotBeWrittenIsAClearError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/report.pdf");
    AtomicFile file(path);
    try {
        file.open();
        FAIL() << "opened a file in a missing folder";
    } catch (const FileWriteError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("cannot write " + path + ": ")) << e.what();
    }
}

} // namespace
