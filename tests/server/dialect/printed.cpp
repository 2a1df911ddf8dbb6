#include "printed.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace korax::server::dialect::test {

std::string printNumber(double value)
{
    if (value == 0)
        return "0";
    char buf[64];
    // snprintf writes the C library's decimal point, a comma under the plant's locale.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    for (char &c : s)
        if (c == ',')
            c = '.';
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::string printDate(double dayCount)
{
    using namespace std::chrono;
    constexpr long long perDay = 86400LL * 1000000LL;
    // A count no DATE holds (stored by hand past the server's checks) prints as the number.
    if (!std::isfinite(dayCount) || std::fabs(dayCount) > 1e8)
        return printNumber(dayCount);
    // The fraction alone is rounded: the whole count times microseconds loses the last one.
    long long days = static_cast<long long>(std::floor(dayCount));
    long long rest = std::llround((dayCount - double(days)) * double(perDay));
    if (rest >= perDay) {
        rest -= perDay;
        ++days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days - 25569}}};
    const long long s = rest / 1000000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), s / 3600, s / 60 % 60, s % 60);
    std::string out = buf;
    if (rest % 1000000) {
        std::snprintf(buf, sizeof buf, ".%06lld", rest % 1000000);
        out += buf;
    }
    return out;
}

std::optional<double> boundDate(const std::string &text)
{
    int y = 0, m = 0, d = 0, used = 0;
    if (std::sscanf(text.c_str(), "DATE '%4d-%2d-%2d'%n", &y, &m, &d, &used) != 3 || used != int(text.size()))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year{y}, month{unsigned(m)}, std::chrono::day{unsigned(d)}};
    if (!day.ok())
        return std::nullopt;
    return double((sys_days(day) - sys_days(year{1899} / December / 30)).count());
}

} // namespace korax::server::dialect::test
