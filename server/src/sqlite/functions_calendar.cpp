// MONTHS_BETWEEN and NEXT_DAY over day counts.
#include "function_support.h"

namespace korax::server::sqlite::fn {

namespace {

// Day names of the session's date language (AMERICAN), Sunday first, with the length
// of their abbreviations.
constexpr std::string_view dayNames[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr size_t abbreviation = 3;

// 0 for Sunday ... 6 for Saturday: the abbreviation at least, then as much of the full
// name as is given; whatever follows a whole abbreviation is ignored. ORA-01846 otherwise.
int weekdayNamed(std::string_view text)
{
    std::string upper(text);
    upperInPlace(upper.data(), upper.size());
    if (upper.size() >= abbreviation)
        for (int i = 0; i < 7; ++i)
            if (upper.compare(0, abbreviation, dayNames[i], 0, abbreviation) == 0)
                return i;
    throw OraFailure{Ora::InvalidDayOfWeek};
}

// Whole months when the days of the month are the same or both are last days; else
// the rest counts in 31-day months, the times included.
void fnMonthsBetween(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        State &st = state(c);
        const double a = dateOf(st, argv[0]);
        const double b = dateOf(st, argv[1]);
        int ya, ma, da, yb, mb, db;
        civilFromDays(static_cast<long long>(std::floor(a)), ya, ma, da);
        civilFromDays(static_cast<long long>(std::floor(b)), yb, mb, db);
        const double months = (ya - yb) * 12.0 + (ma - mb);
        if (da == db || (da == daysInMonth(ya, ma) && db == daysInMonth(yb, mb))) {
            sqlite3_result_double(c, months);
            return;
        }
        const double restA = da + (a - std::floor(a));
        const double restB = db + (b - std::floor(b));
        sqlite3_result_double(c, months + (restA - restB) / 31.0);
    });
}

// The first day after the date that falls on the weekday named, at the same time.
void fnNextDay(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        State &st = state(c);
        const double d = dateOf(st, argv[0]);
        std::string_view name;
        if (!textOf(argv[1], st.scratch[1], name, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        const int wanted = weekdayNamed(name);
        const long long day = static_cast<long long>(std::floor(d));
        const int weekday = static_cast<int>(((day - 1) % 7 + 7) % 7);  // day 1 (31/12/1899) was a Sunday
        int ahead = (wanted - weekday + 7) % 7;
        if (ahead == 0)
            ahead = 7;
        sqlite3_result_double(c, checkedDate(d + ahead));
    });
}

} // namespace

void monthsBetween(sqlite3_context *c, int n, sqlite3_value **v) { fnMonthsBetween(c, n, v); }
void nextDay(sqlite3_context *c, int n, sqlite3_value **v) { fnNextDay(c, n, v); }

} // namespace korax::server::sqlite::fn
