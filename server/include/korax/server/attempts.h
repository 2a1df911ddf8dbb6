#pragma once

#include "korax/server/export.h"

#include <chrono>
#include <functional>

namespace korax::server {

// Refused password attempts slow down, on both back ends: log-ins counted for the whole
// process, SET ROLE ... IDENTIFIED BY for each session. The first refusals in a row cost
// nothing more; from the fourth on each waits before it is answered, 250 ms and twice as
// long each time, at most 8 s. An accepted password starts the count again.
KORAX_SERVER_EXPORT std::chrono::milliseconds refusedAttemptWait(int refusedInARow);

// How the server waits: by default it sleeps. Tests record the waits instead; an empty
// function restores the sleep.
KORAX_SERVER_EXPORT void setAttemptWaiter(std::function<void(std::chrono::milliseconds)> waiter);

} // namespace korax::server
