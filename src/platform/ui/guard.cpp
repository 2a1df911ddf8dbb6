#include "guard.h"

#include "abort.h"
#include "application.h"

#include <exception>

namespace korax::ui {

QString exceptionMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

void handleException(QObject *sender, const std::exception_ptr &error) noexcept
{
    if (!error)
        return;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const Abort &) {
            return;
        } catch (...) {
        }
        if (Application *app = Application::instance())
            app->handleException(sender, error);
        else
            Application::showPlainError(error);
    } catch (...) {
        // Reporting failed as well; there is nothing left to tell the user with.
    }
}

bool runGuarded(QObject *sender, const std::function<void()> &handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        handleException(sender, std::current_exception());
        return false;
    }
}

} // namespace korax::ui
