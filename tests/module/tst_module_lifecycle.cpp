#include "failure.h"
#include "../data/failingconnection.h"
#include "../data/serverfixture.h"

#include "hostcall.h"
#include "module.h"

#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "boxcatcher.h"

#include "application.h"
#include "formatsettings.h"
#include "langdispatcher.h"
#include "moduleconventions.h"

#include "korax/db/database.h"
#include "korax/db/dberror.h"
#include "korax/db/drivers.h"
#include "korax/db/query.h"
#include "korax/db/session.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using korax::module::Module;
using Rows = std::vector<std::pair<QString, QString>>;

namespace {

using korax::test::failureOf;

class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerFixture::instance();
        m_application = std::make_unique<korax::ui::Application>();
        korax::module::SharedInstances instances;
        korax::module::ModuleParts parts;
        korax::module::joinModuleParts(instances, parts);
        m_module = std::make_unique<Module>(*m_application, std::move(instances), std::move(parts));
    }

    void TearDown() override
    {
        m_module->libExit();
        m_module.reset();
        m_application.reset();
    }

    korax::db::Database &database1() { return *DataModule_Library->Database1(); }
    int language() { return DataModule_Library->siLangDispatcher_Main()->activeLanguage(); }

    std::unique_ptr<korax::ui::Application> m_application;
    std::unique_ptr<Module> m_module;
    HostConnection m_host;
};

} // namespace

TEST_F(ModuleTest, LoadCreatesTheSharedInstancesAndTouchesNoDatabase)
{
    korax::runtime::setShortDateFormat(QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(DataModule_Library, nullptr);

    m_module->load();

    EXPECT_EQ(m_module->state(), Module::State::Loaded);
    // The units built so far, in the module's creation order, the data module last.
    const QStringList order = {QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                               QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_PesquisaGlobal5Report"),
                               QStringLiteral("F_Erro"), QStringLiteral("DataModule_Library")};
    const QStringList names = m_module->sharedInstances().names();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), QStringLiteral("DataModule_Library"));
    qsizetype previous = -1;
    for (const QString &name : names) {
        EXPECT_GT(order.indexOf(name), previous) << name.toStdString();
        previous = order.indexOf(name);
    }
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->parent(), m_application->owner());
    EXPECT_FALSE(database1().isConnected());
    EXPECT_EQ(language(), 1);
    EXPECT_EQ(korax::format::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_FALSE(m_application->hasExceptionEvent());
    EXPECT_FALSE(m_application->hasMainWindow());
}

TEST_F(ModuleTest, DBSyncTakesOverTheHostsParametersAndLanguage)
{
    const struct
    {
        const char *name;
        Rows rows;
        QStringList params;
        int language;
    } cases[] = {
        {"no rows", {}, {}, 1},
        {"English",
         {{QStringLiteral("*BDE*USER NAME"), QStringLiteral("maria")}, {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}},
         {QStringLiteral("USER NAME=maria"), QStringLiteral("LANGUAGE=3")},
         3},
        {"Spanish", {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2")}}, {QStringLiteral("LANGUAGE=2")}, 2},
        {"not a number", {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("abc")}}, {QStringLiteral("LANGUAGE=abc")}, 1},
        {"no such language", {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("7")}}, {QStringLiteral("LANGUAGE=7")}, 1},
        {"empty", {{QStringLiteral("*BDE*LANGUAGE"), QString()}}, {QStringLiteral("LANGUAGE=")}, 1},
        {"missing",
         {{QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("4")}},
         {QStringLiteral("DEFAULT COMPANY=4")},
         1},
    };
    m_module->load();
    for (const auto &c : cases) {
        // Start from another language so each case shows its own effect.
        DataModule_Library->siLangDispatcher_Main()->setActiveLanguage(2);
        m_host.writeSessionRows(c.rows);

        m_module->dbSync(m_host.handle());

        EXPECT_EQ(m_module->state(), Module::State::Synchronised) << c.name;
        EXPECT_EQ(database1().params(), c.params) << c.name;
        EXPECT_EQ(language(), c.language) << c.name;
        EXPECT_TRUE(database1().isAttached()) << c.name;
        EXPECT_EQ(database1().handle(), m_host.handle()) << c.name;
        EXPECT_TRUE(m_host.sessionRows().isEmpty()) << c.name;
    }
    EXPECT_TRUE(m_application->hasMainWindow());
    EXPECT_FALSE(m_application->mainWindow()->isVisible());
}

TEST_F(ModuleTest, ASecondDBSyncFindsTheRowsGone)
{
    m_module->load();
    m_host.writeSessionRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
    m_module->dbSync(m_host.handle());
    ASSERT_EQ(language(), 3);

    m_module->dbSync(m_host.handle());
    EXPECT_TRUE(database1().params().isEmpty());
    EXPECT_EQ(language(), 1);
}

TEST_F(ModuleTest, DBSyncClosesTheQueriesOpenOnTheConnection)
{
    m_module->load();
    m_module->dbSync(m_host.handle());
    korax::db::Query report;
    report.setDatabaseName(QStringLiteral("DATA_BASE"));
    report.setSqlText(QStringLiteral("select id_inventario from korax_pcp.inventario"));
    report.open();
    ASSERT_TRUE(report.isActive());

    m_module->dbSync(m_host.handle());
    EXPECT_FALSE(report.isActive());
    report.open();
    EXPECT_TRUE(report.isActive());
}

TEST_F(ModuleTest, AHandleOfAnotherSessionOrNoneIsRefused)
{
    auto &other = korax::db::Session::named(QStringLiteral("Other"));
    const korax::db::ConnectionHandle foreign =
        korax::db::HandleTable::open(other, ServerFixture::instance().loginParams());
    const struct
    {
        korax::db::ConnectionHandle handle;
        std::string error;
    } cases[] = {
        {foreign, "Database handle owned by a different session"},
        {987654, "Invalid database handle 987654"},
    };
    m_module->load();
    for (const auto &c : cases) {
        m_host.writeSessionRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
        EXPECT_EQ(failureOf([&] { m_module->dbSync(c.handle); }), c.error);
        EXPECT_FALSE(database1().isConnected()) << c.error;
        // The host's rows are untouched; the next good call takes them.
        m_module->dbSync(m_host.handle());
        EXPECT_EQ(language(), 3) << c.error;
    }
    korax::db::HandleTable::close(foreign);
}

TEST_F(ModuleTest, AServerErrorOnTheSessionRowsKeepsTheOldParametersAndEveryRow)
{
    auto connection = std::make_shared<FailingConnection>(korax::db::Drivers::find(QStringLiteral("ORACLE"))
                                                              ->connect(ServerFixture::instance().loginParams()));
    const korax::db::ConnectionHandle handle = korax::db::HandleTable::add(QStringLiteral("Default"), connection);
    korax::db::Database writer;
    writer.setDatabaseName(QStringLiteral("Writer"));
    writer.attach(handle);
    auto write = [&](const QString &language) {
        korax::db::Query insert;
        insert.setDatabaseName(QStringLiteral("Writer"));
        insert.setSqlText(QStringLiteral("insert into korax.korax_session (name, c_value, n_value) "
                                         "values ('*BDE*LANGUAGE', '") + language + QStringLiteral("', 1)"));
        insert.execSQL();
    };
    auto rowCount = [&] {
        korax::db::Query count;
        count.setDatabaseName(QStringLiteral("Writer"));
        count.setSqlText(QStringLiteral("select count(*) n from korax.korax_session"));
        count.open();
        return count.fieldByName(QStringLiteral("N")).asInteger();
    };

    m_module->load();
    for (const QString &failing : {QStringLiteral("select * from korax.korax_session"),
                                  QStringLiteral("delete korax.korax_session")}) {
        connection->failStatementsContaining(QString());
        write(QStringLiteral("3"));
        m_module->dbSync(handle);
        ASSERT_EQ(language(), 3);

        write(QStringLiteral("2"));
        connection->failStatementsContaining(failing);
        EXPECT_EQ(failureOf([&] { m_module->dbSync(handle); }), "ORA-00942: table or view does not exist");

        EXPECT_TRUE(database1().isAttached());
        EXPECT_EQ(database1().params(), QStringList{QStringLiteral("LANGUAGE=3")});
        EXPECT_EQ(language(), 3);
        connection->failStatementsContaining(QString());
        EXPECT_EQ(rowCount(), 1) << failing.toStdString();
        m_module->dbSync(handle); // takes the waiting row
        EXPECT_EQ(language(), 2);
    }
    database1().close();
    writer.close();
    korax::db::HandleTable::close(handle);
}

TEST_F(ModuleTest, LibExitReleasesOnceAndLeavesTheHostsConnectionOpen)
{
    m_module->load();
    m_module->dbSync(m_host.handle());

    m_module->libExit();
    EXPECT_EQ(m_module->state(), Module::State::Released);
    EXPECT_EQ(DataModule_Library, nullptr);
    m_host.writeSessionRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")}});
    EXPECT_EQ(m_host.sessionRows(), QStringList{QStringLiteral("*BDE*LANGUAGE=1")});

    m_module->libExit();
    EXPECT_EQ(m_module->state(), Module::State::Released);
    EXPECT_NE(failureOf([&] { m_module->dbSync(m_host.handle()); }).find("released"), std::string::npos);
    EXPECT_NE(failureOf([&] { m_module->openInventorySummary(true); }).find("released"), std::string::npos);
}

TEST_F(ModuleTest, TheExceptionDialogLivesFromLoadToLibExitAndDBSyncMakesItTheExceptionEvent)
{
    m_module->load();
    ASSERT_NE(F_Erro, nullptr);
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_FALSE(m_application->hasExceptionEvent());
    QStringList released;
    QObject::connect(F_Erro, &QObject::destroyed, [&] { released << QStringLiteral("F_Erro"); });
    QObject::connect(DataModule_Library, &QObject::destroyed,
                     [&] { released << QStringLiteral("DataModule_Library"); });

    m_module->dbSync(m_host.handle());
    ASSERT_TRUE(m_application->hasExceptionEvent());
    BoxCatcher boxes;
    m_application->handleException(nullptr, std::make_exception_ptr(
                                                korax::db::DbError(QStringLiteral("ORA-00942: table or view does not exist"), 942)));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("window: Mensagem")});
    EXPECT_EQ(F_Erro->memoText(), QStringLiteral("Tabela ou visão inexistente, ou sem permissão de acesso."));
    boxes.clear();

    m_module->libExit();
    EXPECT_EQ(released, (QStringList{QStringLiteral("F_Erro"), QStringLiteral("DataModule_Library")}));
    EXPECT_EQ(F_Erro, nullptr);
    // Released, the dialog is gone: the framework's plain box tells the error.
    m_application->handleException(nullptr, std::make_exception_ptr(std::runtime_error("depois do LibExit")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("depois do LibExit.")});
}

TEST_F(ModuleTest, ModalFlagIsTheLowByte)
{
    const struct
    {
        std::uint32_t argument;
        bool modal;
    } cases[] = {{0, false}, {1, true}, {0xFF, true}, {0x100, false}, {0xFFFFFF01u, true}};
    for (const auto &c : cases)
        EXPECT_EQ(korax::module::modalFlag(c.argument), c.modal) << c.argument;
}
