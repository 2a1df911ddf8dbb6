#include "attempts.h"

#include <algorithm>
#include <thread>

namespace korax::server {

namespace {

constexpr int kFreeRefusals = 3;
constexpr std::chrono::milliseconds kFirstWait{250};
constexpr std::chrono::milliseconds kLongestWait{8000};

std::mutex s_waiterMutex;
std::function<void(std::chrono::milliseconds)> s_waiter;

void wait(std::chrono::milliseconds duration)
{
    std::function<void(std::chrono::milliseconds)> waiter;
    {
        const std::lock_guard lock(s_waiterMutex);
        waiter = s_waiter;
    }
    if (waiter)
        waiter(duration);
    else
        std::this_thread::sleep_for(duration);
}

} // namespace

std::chrono::milliseconds refusedAttemptWait(int refusedInARow)
{
    if (refusedInARow <= kFreeRefusals)
        return std::chrono::milliseconds(0);
    // 250 ms doubled per refusal reaches 8 s at the ninth; the shift stays small.
    const int doublings = std::min(refusedInARow - kFreeRefusals - 1, 8);
    return std::min(kFirstWait * (1 << doublings), kLongestWait);
}

void setAttemptWaiter(std::function<void(std::chrono::milliseconds)> waiter)
{
    const std::lock_guard lock(s_waiterMutex);
    s_waiter = std::move(waiter);
}

void AttemptCount::refused()
{
    int refusedInARow = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Saturated: the wait stopped growing long before.
        m_refusedInARow = std::min(m_refusedInARow + 1, 1000);
        refusedInARow = m_refusedInARow;
    }
    const std::chrono::milliseconds duration = refusedAttemptWait(refusedInARow);
    if (duration.count() > 0)
        wait(duration);
}

void AttemptCount::accepted()
{
    const std::lock_guard lock(m_mutex);
    m_refusedInARow = 0;
}

AttemptCount &loginAttempts()
{
    static AttemptCount attempts;
    return attempts;
}

} // namespace korax::server
