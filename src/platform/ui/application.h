#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

namespace korax::ui {

// The module's application object. It rides on the host's QApplication when
// there is one, owns the module's windows, and holds the application-wide
// exception event. Creating it applies the module's number and date conventions
// (moduleconventions.h), as every program of the module does.
class Application
{
public:
    // sender: the object whose handler failed (may be null).
    using ExceptionEvent = std::function<void(QObject *sender, std::exception_ptr error)>;

    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The living application object, or null.
    static Application *instance();

    // True when this object created the QApplication (no host one existed).
    bool ownsQApplication() const { return m_ownApp != nullptr; }

    // Owner of the module's non-visual objects (data modules, dialogs' helpers).
    QObject *owner() const { return m_root.get(); }
    // Windows cannot have a QObject parent; the application deletes these when
    // it goes, unless they went before.
    void own(QWidget *window);

    // Hidden until someone shows it; parent for the module's message boxes.
    QWidget *mainWindow();
    bool hasMainWindow() const { return !m_mainWindow.isNull(); }

    void setExceptionEvent(ExceptionEvent handler);
    void clearExceptionEvent();
    bool hasExceptionEvent() const { return static_cast<bool>(m_exceptionEvent); }
    // Abort shows nothing; otherwise the exception event, or a plain error box.
    void handleException(QObject *sender, const std::exception_ptr &error);
    // The platform's own error box (used while no exception event is set).
    static void showPlainError(const std::exception_ptr &error);

private:
    static Application *s_instance;

    int m_argc = 1;
    char m_arg0[16] = "korax";
    char *m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> m_ownApp;
    std::unique_ptr<QObject> m_root;
    std::vector<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_mainWindow;
    ExceptionEvent m_exceptionEvent;
};

} // namespace korax::ui
