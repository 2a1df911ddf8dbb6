/*
 * Creates the demo server once per process and gives each test a new session on it, which the SQL
 * helpers reach by database name. A timer ticks inside the nested event loop of a modal window, so
 * whenModal has to be called before the code that opens the window, as that code blocks until the
 * window closes. TearDown releases things in dependency order: pending windows, database,
 * connection handle, then the application.
 */
#include "errorsfixture.h"

#include "korax/db/database.h"
#include "korax/db/drivers.h"
#include "korax/db/field.h"
#include "korax/db/param.h"
#include "korax/db/query.h"
#include "korax/server/init.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

// A function-local static is made on first use and removes its folder at process exit, so all
// suites built on this fixture share one server.
QTemporaryDir &serverDir()
{
    static QTemporaryDir dir;
    return dir;
}

const QString kUser = QStringLiteral("contador");
const QString kPassword = QStringLiteral("contador-pw-1");

} // namespace

QString ErrorsTest::dataDir()
{
    return serverDir().filePath(QStringLiteral("server"));
}

void ErrorsTest::SetUpTestSuite()
{
    // The framework calls this once for each suite derived from the fixture. The flag is set only
    // after the server was created, so a set-up that threw is tried again by the next suite.
    static bool created = false;
    if (created)
        return;
    if (!serverDir().isValid())
        throw std::runtime_error("cannot create a temporary directory");
    korax::server::InitOptions options;
    options.dataDir = dataDir().toStdString();
    options.user = kUser.toStdString();
    options.password = kPassword.toStdString();
    options.rolePassword = "role-pw-1";
    options.demo = true;
    options.products = 3;
    options.boxesPerProduct = 2;
    options.inventories = 1;
    options.seed = 5;
    korax::server::initServer(options);
    created = true;
}

void ErrorsTest::SetUp()
{
    m_app = std::make_unique<korax::ui::Application>();
    // The hook captures this fixture, so TearDown must remove it before the object goes. Every box
    // is answered with OK at once and none waits for a user.
    korax::ui::setMessageBoxHook([this](const korax::ui::MessageBoxRequest &request) {
        m_boxes.push_back(request);
        return korax::ui::mrOk;
    });
    // Tests script failures and read notes through this pointer while the handle table serves the
    // same connection to the database.
    m_connection = std::make_shared<ScriptedConnection>(
        korax::db::Drivers::find(QStringLiteral("ORACLE"))
            ->connect({QStringLiteral("SERVER NAME=") + dataDir(), QStringLiteral("USER NAME=") + kUser,
                       QStringLiteral("PASSWORD=") + kPassword}));
    m_handle = korax::db::HandleTable::add(QStringLiteral("Default"), m_connection);
    m_database = std::make_unique<korax::db::Database>();
    m_database->setDatabaseName(QStringLiteral("Data_Base"));
    m_database->attach(m_handle);
    // These go through "Data_Base", so they can only run once the database is named and attached.
    execute(QStringLiteral("BEGIN KORAX.SET_NLS_PARAMETERS; END;"));
    execute(QStringLiteral("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(1); END;"));
    // Drops the set-up statements from the notes, so a test sees only what it caused itself.
    m_connection->forget();

    auto *timer = new QTimer(m_app->owner());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this] { watchModals(); });
    timer->start();
}

void ErrorsTest::TearDown()
{
    // Windows marked for later deletion are destroyed here, while the database and the application
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_database.reset();
    korax::db::HandleTable::close(m_handle);
    korax::ui::setMessageBoxHook(nullptr);
    m_app.reset();
}

void ErrorsTest::execute(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.execSQL();
}

int ErrorsTest::count(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.open();
    return int(query.field(0).asInteger());
}

// Returns normally only if the posting failed with the CTB_ONLINE marker. Other errors are passed
// on, and a posting that succeeds is an error too; that throw stands outside the try block so the
// handler cannot catch it.
void ErrorsTest::postDocument(int company, int key, const QString &especie, const QString &documento,
                              const QString &descricao)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.contabiliza_documento("
                                    ":empresa, :chave, :especie, :documento, :descricao); END;"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    query.paramByName(QStringLiteral("chave")).setAsFloat(key);
    query.paramByName(QStringLiteral("especie")).setAsString(especie);
    query.paramByName(QStringLiteral("documento")).setAsString(documento);
    query.paramByName(QStringLiteral("descricao")).setAsString(descricao);
    try {
        query.execSQL();
    } catch (const std::exception &error) {
        if (!QByteArray(error.what()).contains("CTB_ONLINE"))
            throw;
        return;
    }
    throw std::runtime_error("the online posting did not fail");
}

int ErrorsTest::recordedRows()
{
    return count(QStringLiteral("select count(*) from korax_fis.inconsistencia_contabilizacao"));
}

// Holds one expectation at a time: a second call replaces one that has not fired.
void ErrorsTest::whenModal(const QString &objectName, std::function<void()> action)
{
    m_waitingFor = objectName;
    m_action = std::move(action);
}

void ErrorsTest::watchModals()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        m_unexpectedTicks = 0;
        return;
    }
    if (m_action && modal->objectName() == m_waitingFor) {
        // The window waited for is not counted as unexpected while it is still being activated;
        // the next tick looks again.
        if (!modal->isActiveWindow())
            return; // the focus arrives with the activation

        // Cleared before it runs, because the action may spin the event loop or register a new
        // expectation. It therefore fires once.
        const std::function<void()> action = std::exchange(m_action, nullptr);
        action();
        return;
    }
    // Not waited for: closed after a moment (the waited one may come over it).
    if (++m_unexpectedTicks < 50)
        return;
    // Reached on the 50th counted tick, about half a second at 10 ms each. The count starts again
    // so that a further window gets the same time.
    m_unexpectedTicks = 0;
    m_unexpected << modal->objectName();
    modal->close();
}
