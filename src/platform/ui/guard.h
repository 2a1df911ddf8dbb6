#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace korax::ui {

// The text a user sees for an exception (what() as UTF-8).
QString exceptionMessage(const std::exception_ptr &error);

// Hands a caught exception to the application's exception event; a silent
// abort ends there. Never throws.
void handleException(QObject *sender, const std::exception_ptr &error) noexcept;

// Runs one event handler: whatever it throws goes to handleException, so
// nothing reaches Qt's event loop (Qt is not exception-safe).
// Returns false when the handler did not finish.
bool runGuarded(QObject *sender, const std::function<void()> &handler) noexcept;

// Wraps a callable for connect(): every call runs guarded. It takes the
// signal's leading arguments that fn accepts (none, for a plain action).
template<typename Fn>
auto guarded(Fn fn, QObject *sender = nullptr)
{
    return [fn = std::move(fn), sender](auto &&...args)
               -> std::enable_if_t<std::is_invocable_v<const Fn &, decltype(args)...>> {
        runGuarded(sender, [&] { fn(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace korax::ui
