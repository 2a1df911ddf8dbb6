#include "formatting.h"

#include <cmath>

namespace korax::format {

namespace {

constexpr qint64 MsPerDay = 86400000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

struct Split
{
    qint64 days;
    qint64 msOfDay;
};

// The dates the server keeps: 1 January -4712 to 31 December 9999.
constexpr double FirstDay = -2414982.0;   // -4712-01-01
constexpr double PastLastDay = 2958466.0;  // 10000-01-01

Split split(DayCount value)
{
    if (!(value > FirstDay - 1.0 && value < PastLastDay))
        throw ConversionError("Invalid date-time value");
    qint64 days = qint64(std::trunc(value));
    qint64 ms = std::llround(std::fabs(value - double(days)) * double(MsPerDay));
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return {days, ms};
}

} // namespace

DayCount fromDate(const QDate &date)
{
    return double(epoch().daysTo(date));
}

DayCount fromDateAndTime(const QDate &date, const QTime &time)
{
    const double days = fromDate(date);
    const double fraction = time.isValid() ? double(time.msecsSinceStartOfDay()) / double(MsPerDay) : 0.0;
    return days < 0 ? days - fraction : days + fraction;
}

DayCount fromDateTime(const QDateTime &dateTime)
{
    return fromDateAndTime(dateTime.date(), dateTime.time());
}

QDate toDate(DayCount value)
{
    return epoch().addDays(split(value).days);
}

QTime toTime(DayCount value)
{
    return QTime::fromMSecsSinceStartOfDay(int(split(value).msOfDay));
}

QDateTime toDateTime(DayCount value)
{
    const Split s = split(value);
    return QDateTime(epoch().addDays(s.days), QTime::fromMSecsSinceStartOfDay(int(s.msOfDay)));
}

} // namespace korax::format
