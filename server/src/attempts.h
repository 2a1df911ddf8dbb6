#pragma once

#include "korax/server/attempts.h"

#include <mutex>

namespace korax::server {

// One count of refused attempts in a row (refusedAttemptWait).
class AttemptCount
{
public:
    // Counts a refusal and waits what it costs, outside the count's lock.
    void refused();
    void accepted();

private:
    std::mutex m_mutex;
    int m_refusedInARow = 0;
};

// The log-ins this process tries, on either back end.
AttemptCount &loginAttempts();

} // namespace korax::server
