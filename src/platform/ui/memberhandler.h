#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace korax::ui {

// Adapts a member function to a handler slot. The handler may take the sender
// first (as the toolkit's handlers do) or leave it out.
template<typename T, typename Method>
auto memberHandler(T *object, Method method)
{
    return [object, method](QObject *sender, auto &&...args) {
        if constexpr (std::is_invocable_v<Method, T *, QObject *, decltype(args)...>)
            std::invoke(method, object, sender, std::forward<decltype(args)>(args)...);
        else
            std::invoke(method, object, std::forward<decltype(args)>(args)...);
    };
}

} // namespace korax::ui
