#pragma once

#include <functional>

namespace korax::ui {

// Called now and then while a statement runs. On the user interface's thread, once
// the statement has run for a moment, it shows the wait cursor, keeps the windows
// painted and lets Esc cancel the statement through `cancel`; other keys and clicks
// are dropped until the work ends (they would act on a window that is not ready).
// The cursor comes back when the event loop runs again. Elsewhere it does nothing.
void answerDuringStatement(const std::function<void()> &cancel);

} // namespace korax::ui
