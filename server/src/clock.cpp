/*
 * Converts between calendar dates and the server's day counts, in which whole days count from
 * 30/12/1899 and the fraction is the time of day. The local clock is read through dayCount too, so
 * all three functions share one epoch.
 */
#include "clock.h"

#include "korax/server/settings.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace korax::server {

namespace {
// Days from 30/12/1899 to the Unix epoch, which std::chrono counts from.
constexpr int kUnixEpochDayCount = 25569; // 01/01/1970
}

double dayCount(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    const sys_days d = year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                      std::chrono::day(unsigned(day))};
    // For 02/01/1970 03:00 this is 1 + 25569 + 10800 / 86400 = 25570.125.
    return double(d.time_since_epoch().count() + kUnixEpochDayCount)
           + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string formatDayCount(double value)
{
    using namespace std::chrono;
    // Round to the second so 0.99999 of a day shows as 23:59:59.
    long long seconds = std::llround(value * 86400.0);
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates towards zero, so a negative count needs a borrow: -0.25 gives days 0 and
    // rest -21600, corrected to day -1 and 64800, which prints as 29/12/1899 18:00:00.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days - kUnixEpochDayCount}}};
    char buf[40];
    if (rest == 0) {
        std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", unsigned(ymd.day()),
                      unsigned(ymd.month()), int(ymd.year()));
    } else {
        std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02lld:%02lld:%02lld", unsigned(ymd.day()),
                      unsigned(ymd.month()), int(ymd.year()), rest / 3600, rest / 60 % 60,
                      rest % 60);
    }
    return buf;
}

double localNowDayCount()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The broken-down time stops at whole seconds, so the milliseconds of the same reading are
    // added separately.
    const double millis
        = double(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
                 % 1000);
    return dayCount(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec)
           + millis / 86400000.0;
}

} // namespace korax::server
