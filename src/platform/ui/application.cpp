#include "application.h"

#include "abort.h"
#include "controlstyle.h"
#include "guard.h"
#include "messagebox.h"
#include "moduleconventions.h"

#include <QApplication>
#include <QWidget>

namespace korax::ui {

Application *Application::s_instance = nullptr;

Application::Application()
    : m_root(std::make_unique<QObject>())
{
    if (!QApplication::instance())
        m_ownApp = std::make_unique<QApplication>(m_argc, m_argv);
    m_root->setObjectName(QStringLiteral("Application"));
    s_instance = this;
    installFontSubstitutes();

    runtime::applyModuleConventions();
}

Application::~Application()
{
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete it->data();
    m_windows.clear();
    delete m_mainWindow.data();
    m_root.reset();
    if (s_instance == this)
        s_instance = nullptr;
    m_ownApp.reset();
}

Application *Application::instance()
{
    return s_instance;
}

void Application::own(QWidget *window)
{
    if (!window)
        return;
    std::erase_if(m_windows, [](const QPointer<QWidget> &w) { return w.isNull(); });
    m_windows.emplace_back(window);
}

QWidget *Application::mainWindow()
{
    if (m_mainWindow.isNull()) {
        m_mainWindow = new QWidget(nullptr, Qt::Window);
        m_mainWindow->setObjectName(QStringLiteral("MainWindow"));
        m_mainWindow->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return m_mainWindow;
}

void Application::setExceptionEvent(ExceptionEvent handler)
{
    m_exceptionEvent = std::move(handler);
}

void Application::clearExceptionEvent()
{
    m_exceptionEvent = nullptr;
}

void Application::handleException(QObject *sender, const std::exception_ptr &error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const Abort &) {
        return;
    } catch (...) {
    }
    if (!m_exceptionEvent) {
        showPlainError(error);
        return;
    }
    // Copy: the handler may replace the event while it runs.
    const ExceptionEvent handler = m_exceptionEvent;
    try {
        handler(sender, error);
    } catch (const Abort &) {
    } catch (...) {
        showPlainError(std::current_exception());
    }
}

void Application::showPlainError(const std::exception_ptr &error)
{
    QString text = exceptionMessage(error);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    messageBox(text, QGuiApplication::applicationDisplayName(), MessageButtons::Ok,
               MessageIcon::Critical);
}

} // namespace korax::ui
