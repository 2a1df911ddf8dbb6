#include "pg_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace korax::server::pg {

namespace {

constexpr long long kUnixEpochDayCount = 25569; // 01/01/1970
constexpr long long kSecondsPerDay = 86400;
constexpr long long kMicrosPerDay = kSecondsPerDay * 1000000LL;

bool digits(std::string_view text, std::size_t at, std::size_t n, int &out)
{
    if (at + n > text.size())
        return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::string timestampText(double dayCount)
{
    using namespace std::chrono;
    // Oracle's DATE keeps whole seconds: a day count's fraction of a second rounds.
    const long long total = std::llround(dayCount * double(kSecondsPerDay));
    long long days = total / kSecondsPerDay;
    long long seconds = total % kSecondsPerDay;
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days - kUnixEpochDayCount}}};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

std::optional<double> dayCountOfTimestamp(std::string_view text)
{
    using namespace std::chrono;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !digits(text, 5, 2, month)
        || text[7] != '-' || !digits(text, 8, 2, day))
        return std::nullopt;
    long long micros = 0;
    if (text.size() > 10) {
        if (text.size() < 19 || text[10] != ' ' || !digits(text, 11, 2, hour) || text[13] != ':'
            || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
            return std::nullopt;
        if (text.size() > 19) {
            if (text[19] != '.' || text.size() > 26 || text.size() == 20)
                return std::nullopt;
            int fraction = 0;
            const std::size_t n = text.size() - 20;
            if (!digits(text, 20, n, fraction))
                return std::nullopt;
            micros = fraction;
            for (std::size_t i = n; i < 6; ++i)
                micros *= 10;
        }
    }
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(month)),
                             std::chrono::day(unsigned(day))};
    if (!ymd.ok())
        return std::nullopt;
    const long long days = sys_days(ymd).time_since_epoch().count() + kUnixEpochDayCount;
    const long long total = (hour * 3600LL + minute * 60LL + second) * 1000000LL + micros;
    return double(days) + double(total) / double(kMicrosPerDay);
}

} // namespace korax::server::pg
