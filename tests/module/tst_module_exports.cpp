/*
 * Loads the built module library with dlopen and drives it through its exported functions alone,
 * as a host program does. One test compares the symbol table with the expected entry points; the
 * other runs synchronise, report, refused handle and release in order, then loads the library
 * again. Failures cannot be caught as exceptions here, so they are read from the message boxes
 * that BoxCatcher collects. The host's connection is created before the first load and has to work
 * after the last unload.
 */
#include "../data/serverfixture.h"
#include "boxcatcher.h"

#include "hostcall.h"

#include "korax/db/handletable.h"
#include "korax/db/session.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const char *const kLibrary = KORAX_MODULE_LIBRARY;

// The module loaded as a host loads it.
struct LoadedModule
{
    LoadedModule()
    {
        // RTLD_NOW resolves the library's symbols here, so a missing one fails the load rather
        // than a later call; RTLD_LOCAL keeps its symbols from being used by libraries loaded
        // afterwards.
        handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        dbSync = reinterpret_cast<DBSyncProc>(dlsym(handle, "DBSync"));
        openReport = reinterpret_cast<ExFormProc>(dlsym(handle, "Ex_F_RSumarioInventarioFisico"));
        libExit = reinterpret_cast<LibExitProc>(dlsym(handle, "LibExit"));
    }
    ~LoadedModule()
    {
        if (handle)
            dlclose(handle);
    }
    // A failed load or a name that dlsym does not find leaves a null pointer, so this must hold
    // before a test calls through the pointers.
    bool complete() const { return handle && dbSync && openReport && libExit; }

    void *handle = nullptr;
    DBSyncProc dbSync = nullptr;
    ExFormProc openReport = nullptr;
    LibExitProc libExit = nullptr;
};

class ModuleExportsTest : public ::testing::Test
{
protected:
    void SetUp() override { ServerFixture::instance(); }
};

} // namespace

TEST_F(ModuleExportsTest, TheLibraryExportsExactlyTheThreeEntryPoints)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QString::fromLocal8Bit(kLibrary)});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QSet<QString> names;
    // An nm line holds an address, a type letter and a name, so counting from the end the name is
    // field -1 and the type field -2.
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A lower-case type is a local symbol (the toolchain's own typeinfo): nothing can bind to it.
        const QString type = line.section(QLatin1Char(' '), -2, -2);
        if (type.size() == 1 && type.at(0).isLower())
            continue;
        names.insert(line.section(QLatin1Char(' '), -1));
    }
    EXPECT_EQ(names, (QSet<QString>{QStringLiteral("DBSync"), QStringLiteral("Ex_F_RSumarioInventarioFisico"),
                                    QStringLiteral("LibExit")}));
}

TEST_F(ModuleExportsTest, ACycleOfCallsShowsFailuresAndNeverThrowsIntoTheHost)
{
    // Both objects live outside the block that holds the module, so they remain when its
    // destructor unloads the library.
    HostConnection host;
    BoxCatcher boxes;
    {
        LoadedModule module;
        ASSERT_TRUE(module.complete()) << dlerror();
        // The exception dialog exists, hidden, from the load on.
        QPointer<QWidget> erro;
        // topLevelWidgets() lists hidden windows as well. The QPointer turns null when the dialog
        // is destroyed, which is how its release is seen further down.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("F_Erro"))
                erro = window;
        ASSERT_FALSE(erro.isNull());
        EXPECT_FALSE(erro->isVisible());

        host.writeSessionRows({{QStringLiteral("*BDE*USER NAME"), ServerFixture::instance().user()},
                               {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
        // The outer arguments are arbitrary here and 0 in the later calls; the expected outcome
        // does not depend on them.
        module.dbSync(0xDEAD, host.handle(), 0xBEEF);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        // The module read the host's rows through the shared connection and deleted them.
        EXPECT_TRUE(host.sessionRows().isEmpty());

        // The report opens as a modal window, so the call returns once the catcher has noted the
        // caption and closed it.
        module.openReport(0, 1);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("window: Relatório - Sumário de Inventário")});
        boxes.clear();

        const korax::db::ConnectionHandle foreign = korax::db::HandleTable::open(
            korax::db::Session::named(QStringLiteral("Other")), ServerFixture::instance().loginParams());
        // The refusal arrives as a message box, whose text is the exception's message with a full
        // stop added.
        module.dbSync(0, foreign, 0);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Database handle owned by a different session.")});
        korax::db::HandleTable::close(foreign);
        boxes.clear();

        module.libExit();
        EXPECT_TRUE(erro.isNull()) << "LibExit destroys the exception dialog";
        // A second release has to be silent: no box appears and nothing is destroyed twice.
        module.libExit();
        EXPECT_TRUE(boxes.texts().isEmpty());
        // After the release the module is still loaded but refuses work, and says so in a box.
        module.dbSync(0, host.handle(), 0);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().constFirst().contains(QStringLiteral("released")));
        boxes.clear();
    }

    // Loaded again, the module starts afresh; unloading without LibExit still lets go cleanly.
    {
        LoadedModule module;
        ASSERT_TRUE(module.complete()) << dlerror();
        host.writeSessionRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2")}});
        module.dbSync(0, host.handle(), 0);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(host.sessionRows().isEmpty());
    }
    // The host's connection outlives the module.
    host.writeSessionRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")}});
    // The row just written can be read back, so unloading did not close the host's connection.
    EXPECT_EQ(host.sessionRows().size(), 1);
}
