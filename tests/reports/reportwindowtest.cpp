#include "reportwindowtest.h"

#include "summaryfixture.h"

#include "C_PesquisaGlobal5.h"
#include "U_Datamodule_Library.h"
#include "U_RSumarioInventarioFisico.h"
#include "guard.h"
#include "moduleconventions.h"

#include "korax/db/database.h"
#include "korax/server/settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir *s_dir = nullptr;

} // namespace

void ReportWindowTest::SetUpTestSuite()
{
    s_dir = new QTemporaryDir;
    ASSERT_TRUE(s_dir->isValid());
    summaryfixture::createServer(dataDir());

    korax::data::ModuleSettings settings;
    settings.serverName = dataDir();
    settings.userName = summaryfixture::kUser;
    settings.password = summaryfixture::kPassword;
    settings.rolePassword = summaryfixture::kRolePassword;
    // One login for the whole program: the data module outlives the tests' application objects.
    DataModule_Library = new TDataModule_Library(nullptr, settings, s_dir->path() + QLatin1Char('/'));
}

void ReportWindowTest::TearDownTestSuite()
{
    delete DataModule_Library;
    DataModule_Library = nullptr;
    delete s_dir;
    s_dir = nullptr;
}

QString ReportWindowTest::dataDir()
{
    return s_dir->filePath(QStringLiteral("server"));
}

void ReportWindowTest::SetUp()
{
    m_app = std::make_unique<korax::ui::Application>();
    korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
    korax::ui::setMessageBoxHook([this](const korax::ui::MessageBoxRequest &request) {
        m_boxes.push_back(request);
        return korax::ui::mrOk;
    });
    m_app->setExceptionEvent([this](QObject *, std::exception_ptr error) {
        m_errors << korax::ui::exceptionMessage(error);
    });
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    m_timers = std::make_unique<QObject>();
}

void ReportWindowTest::TearDown()
{
    m_timers.reset();
    delete m_window;
    m_window = nullptr;
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    korax::server::setClockOffsetDays(dataDir().toStdString(), 0);
    korax::ui::setMessageBoxHook(nullptr);
    flushDeferredDeletes();
    m_app.reset();
}

TF_RSumarioInventarioFisico *ReportWindowTest::createWindow()
{
    m_window = TF_Print_Form5::create<TF_RSumarioInventarioFisico>();
    return m_window;
}

void ReportWindowTest::whenModalWidget(std::function<bool(QWidget *)> action)
{
    auto *timer = new QTimer(m_timers.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        if (!action(modal))
            timer->start();
        else
            timer->deleteLater();
    });
    timer->start();
}

void ReportWindowTest::flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ReportWindowTest::focus(QWidget *control)
{
    QWidget *window = control->window();
    if (!window->isVisible()) {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    control->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}
