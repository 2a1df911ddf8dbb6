// A user's file goes only to a regular file or a new name: devices, pipes, sockets, folders,
// read-only files and the files of a database server are refused and stay as they were.
#include "refusedtargets.h"

#include <atomicfile.h>
#include <writetarget.h>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using korax::io::AtomicFile;
using korax::io::FileWriteError;
using korax::io::ReadOnlyFile;
using korax::test::makeRefusedTargets;
using korax::test::stateOf;

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeThrough(const QString &path, const QByteArray &bytes, ReadOnlyFile readOnly = ReadOnlyFile::Refuse)
{
    AtomicFile file(path, AtomicFile::Access::Shared, readOnly);
    file.open();
    file.write(bytes);
    file.commit();
}

TEST(WriteTarget, refusedTargetsAreLeftAsTheyWere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto targets = makeRefusedTargets(dir.path(), ".pdf");
    std::map<std::string, bool> made;
    for (const auto &target : targets)
        made[target.name] = true;
    // These any user can make; the device needs root and is checked below on /dev/null.
    for (const char *name : {"a pipe", "a socket", "a folder", "a read-only file", "a server's schema file",
                             "a file of a PostgreSQL cluster"})
        EXPECT_TRUE(made.count(name)) << name;
    for (const auto &target : targets) {
        SCOPED_TRACE(target.name);
        EXPECT_EQ(korax::io::refusalToWrite(target.path, ReadOnlyFile::Refuse), target.cause);
        const auto before = stateOf(target.path);
        const QStringList folderBefore = entriesOf(QFileInfo(target.path).absolutePath());
        try {
            writeThrough(target.path, "%PDF-1.4 new");
            ADD_FAILURE() << "wrote over " << target.path.toStdString();
        } catch (const FileWriteError &e) {
            EXPECT_EQ(std::string(e.what()), "cannot write " + target.path.toStdString() + ": " + target.cause);
        }
        EXPECT_EQ(stateOf(target.path), before);
        EXPECT_EQ(entriesOf(QFileInfo(target.path).absolutePath()), folderBefore) << "a temporary file stayed";
    }
}

TEST(WriteTarget, theSystemsNullDeviceIsRefusedWithoutBeingTouched)
{
    // Only the check: nothing here writes at /dev/null.
    EXPECT_EQ(korax::io::refusalToWrite(QStringLiteral("/dev/null"), ReadOnlyFile::Replace), "it is a device, not a file");
    EXPECT_EQ(korax::io::refusalToWrite(QStringLiteral("/dev"), ReadOnlyFile::Replace), "it is a folder");
}

TEST(WriteTarget, aConfirmedReadOnlyFileIsReplacedAndKeepsItsMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("read-only.pdf");
    korax::test::writeBytes(path, "old", 0444);
    writeThrough(path, "new", ReadOnlyFile::Replace);
    const auto after = stateOf(path);
    EXPECT_EQ(after.bytes, "new");
    EXPECT_EQ(after.mode & 07777, mode_t(0444));
    // The other refusals hold whatever the answer.
    for (const auto &target : makeRefusedTargets(dir.path(), ".x")) {
        if (target.name == "a read-only file")
            EXPECT_EQ(korax::io::refusalToWrite(target.path, ReadOnlyFile::Replace), "") << target.name;
        else
            EXPECT_EQ(korax::io::refusalToWrite(target.path, ReadOnlyFile::Replace), target.cause) << target.name;
    }
}

TEST(WriteTarget, regularFilesAndNewNamesAreWritten)
{
    QTemporaryDir dir;
    korax::test::writeBytes(dir.filePath("old.pdf"), "old");
    QDir(dir.path()).mkdir("catalogue.db"); // a folder of that name is no server
    QDir(dir.path()).mkpath("cluster/global"); // PG_VERSION alone is no cluster
    korax::test::writeBytes(dir.filePath("cluster/PG_VERSION"), "15\n");
    QFile::link(dir.filePath("old.pdf"), dir.filePath("link.pdf"));
    for (const char *name : {"old.pdf", "new.pdf", "link.pdf", "cluster/new.pdf", "name with spaces çã.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_EQ(korax::io::refusalToWrite(path, ReadOnlyFile::Refuse), "");
        writeThrough(path, "written");
        EXPECT_EQ(stateOf(path).bytes, "written");
    }
}

TEST(WriteTarget, aPipePutAtTheTargetWhileTheFileIsWrittenIsRefusedAtCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("late.pdf");
    AtomicFile file(path);
    file.open();
    file.write("bytes");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    const auto before = stateOf(path);
    EXPECT_THROW(file.commit(), FileWriteError);
    EXPECT_EQ(stateOf(path), before);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"late.pdf"});
}

} // namespace
