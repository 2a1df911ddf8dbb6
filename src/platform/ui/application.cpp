#include "application.h"

#include "abort.h"
#include "controlstyle.h"
#include "guard.h"
#include "messagebox.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QWidget>

#include <cstdlib>

namespace korax::ui {

Application *Application::s_instance = nullptr;

namespace {

QChar separatorFromEnvironment(const char *name, QChar fallback)
{
    const QString value = QString::fromLocal8Bit(std::getenv(name));
    return value.size() == 1 ? value.at(0) : fallback;
}

QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

} // namespace

Application::Application()
    : m_root(std::make_unique<QObject>())
{
    if (!QApplication::instance())
        m_ownApp = std::make_unique<QApplication>(m_argc, m_argv);
    m_root->setObjectName(QStringLiteral("Application"));
    s_instance = this;
    installFontSubstitutes();

    const QLocale locale = QLocale::system();
    auto &settings = format::formatSettings();
    settings.decimalSeparator = separatorFromEnvironment(
        "KORAX_DECIMAL_SEPARATOR", firstChar(locale.decimalPoint(), QLatin1Char('.')));
    settings.thousandSeparator = separatorFromEnvironment(
        "KORAX_THOUSAND_SEPARATOR", firstChar(locale.groupSeparator(), QLatin1Char(',')));
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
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

const format::FormatSettings &Application::formatSettings() const
{
    return format::formatSettings();
}

void Application::setShortDateFormat(const QString &format)
{
    format::formatSettings().shortDateFormat = format;
}

void Application::overrideSeparators(QChar decimal, QChar thousand)
{
    auto &settings = format::formatSettings();
    settings.decimalSeparator = decimal;
    settings.thousandSeparator = thousand;
}

QString Application::exeDir()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
}

} // namespace korax::ui
