// Date functions over day counts: TRUNC/ROUND of a date, NLS text, TO_DATE, ADD_MONTHS ...
#include "function_support.h"

#include <cctype>

namespace korax::server::sqlite::fn {

namespace {

// ---- dates -------------------------------------------------------------------

double truncDate(double d, std::string_view fmt)
{
    std::string f;
    for (char ch : fmt)
        f += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const double day = std::floor(d);
    if (f.empty() || f == "DD" || f == "DDD" || f == "J")
        return day;
    int y, m, dd;
    civilFromDays(static_cast<long long>(day), y, m, dd);
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM")
        return static_cast<double>(daysFromCivil(y, m, 1));
    if (f == "Y" || f == "YY" || f == "YYY" || f == "YYYY" || f == "YEAR" || f == "SYYYY" || f == "RR" || f == "RRRR")
        return static_cast<double>(daysFromCivil(y, 1, 1));
    if (f == "Q")
        return static_cast<double>(daysFromCivil(y, (m - 1) / 3 * 3 + 1, 1));
    if (f == "HH" || f == "HH12" || f == "HH24")
        return std::floor(d * 24.0 + 1e-7) / 24.0;
    if (f == "MI")
        return std::floor(d * 1440.0 + 1e-7) / 1440.0;
    if (f == "IW" || f == "IYYY" || f == "IY" || f == "I") {
        // the Monday of the ISO week, or of the ISO year's first week
        const long long days = static_cast<long long>(day);
        const long long monday = days - ((days - 1) % 7 + 7 + 6) % 7;
        if (f == "IW")
            return static_cast<double>(monday);
        int iy, im, id;
        civilFromDays(monday + 3, iy, im, id);
        const long long jan4 = daysFromCivil(iy, 1, 4);
        return static_cast<double>(jan4 - ((jan4 - 1) % 7 + 7 + 6) % 7);
    }
    if (f == "WW")
        return static_cast<double>(daysFromCivil(y, 1, 1) + (static_cast<long long>(day) - daysFromCivil(y, 1, 1)) / 7 * 7);
    if (f == "W")
        return static_cast<double>(daysFromCivil(y, m, 1) + (dd - 1) / 7 * 7);
    if (f == "D" || f == "DY" || f == "DAY") {
        const long long days = static_cast<long long>(day);
        return static_cast<double>(days - ((days - 1) % 7 + 7) % 7);
    }
    throw OraFailure{Ora::BadPrecision};
}

template <bool Round>
void fnTruncDate(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        double d = dateOf(st, argv[0]);
        std::string_view fmt;
        if (argc == 2)
            textOf(argv[1], st.scratch[1], fmt);
        if (Round && fmt.empty())
            d += 0.5;
        sqlite3_result_double(c, checkedDate(truncDate(d, fmt)));
    });
}

void fnDateText(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if (type == SQLITE_TEXT) {
            sqlite3_result_value(c, argv[0]);
            return;
        }
        State &st = state(c);
        st.out.clear();
        st.nlsFormat().render(sqlite3_value_double(argv[0]), st.out);
        resultText(c, st.out);
    });
}

// TO_CHAR(date, model[, 'NLS_DATE_LANGUAGE = ...']): a NULL language gives NULL.
void fnToCharDate(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view model;
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
            sqlite3_result_null(c);
            return;
        }
        const double d = dateOf(st, argv[0]);
        std::string_view parameter;
        const DateLanguage &language = argc == 3 && textOf(argv[2], st.scratch[2], parameter)
            ? dateLanguageOf(parameter) : americanDateLanguage();
        if (!textOf(argv[1], st.scratch[1], model)) {
            st.out.clear();
            st.nlsFormat().render(d, st.out, language);
        } else {
            st.out.clear();
            DateFormat(model).render(d, st.out, language);
        }
        resultText(c, st.out);
    });
}

void fnToDateNls(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0)) {
            sqlite3_result_null(c);
            return;
        }
        if (type != SQLITE_TEXT) {
            sqlite3_result_value(c, argv[0]);
            return;
        }
        sqlite3_result_double(c, dateOf(state(c), argv[0]));
    });
}

void fnToDate(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view text, model;
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
            if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
                sqlite3_result_null(c);
            else
                sqlite3_result_value(c, argv[0]);
            return;
        }
        if (!textOf(argv[0], st.scratch[0], text)) {
            sqlite3_result_null(c);
            return;
        }
        if (!textOf(argv[1], st.scratch[1], model)) {
            sqlite3_result_double(c, st.nlsFormat().parse(text, st.context->now()));
            return;
        }
        sqlite3_result_double(c, DateFormat(model).parse(text, st.context->now()));
    });
}

void fnAddMonths(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        State &st = state(c);
        const double d = dateOf(st, argv[0]);
        const long long day = static_cast<long long>(std::floor(d));
        const double time = d - static_cast<double>(day);
        int y, m, dd;
        civilFromDays(day, y, m, dd);
        const bool lastDay = dd == daysInMonth(y, m);
        const double add = std::trunc(numberOf(c, argv[1]));
        if (!(std::fabs(add) < 200000.0))  // more than the whole range of dates
            throw OraFailure{Ora::YearOutOfRange};
        long long months = static_cast<long long>(y) * 12 + (m - 1) + static_cast<long long>(add);
        const int ny = static_cast<int>(months >= 0 ? months / 12 : (months - 11) / 12);
        const int nm = static_cast<int>(months - static_cast<long long>(ny) * 12) + 1;
        const int nd = lastDay || dd > daysInMonth(ny, nm) ? daysInMonth(ny, nm) : dd;
        sqlite3_result_double(c, checkedDate(static_cast<double>(daysFromCivil(ny, nm, nd)) + time));
    });
}

void fnLastDay(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        const double d = dateOf(state(c), argv[0]);
        const long long day = static_cast<long long>(std::floor(d));
        int y, m, dd;
        civilFromDays(day, y, m, dd);
        sqlite3_result_double(c, static_cast<double>(daysFromCivil(y, m, daysInMonth(y, m))) + (d - static_cast<double>(day)));
    });
}

// A value stored as or computed into a DATE: text reads in the NLS format, a day
// count must lie within the range of dates.
void fnDateValue(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0)) {
            sqlite3_result_null(c);
            return;
        }
        sqlite3_result_double(c, wholeSeconds(dateOf(state(c), argv[0])));
    });
}

// A date moved by a number of days (date + n, n + date, date - n) in one call, which is
// what a report's date bounds do on every row they filter: the step to the second, within
// the range of dates. Operands are read as SQLite's + and - read them.
template <int Sign>
void fnDateStep(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        const double moved = sqlite3_value_double(argv[0]) + Sign * sqlite3_value_double(argv[1]);
        sqlite3_result_double(c, wholeSeconds(checkedDate(moved)));
    });
}

// date - date: the days between them, to the second as Oracle's DATE holds them (a day
// count's binary fraction is no more than that).
void fnDaysBetween(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        State &st = state(c);
        const double seconds = std::round((dateOf(st, argv[0]) - dateOf(st, argv[1])) * 86400.0);
        if (seconds == std::trunc(seconds / 86400.0) * 86400.0)
            sqlite3_result_int64(c, static_cast<sqlite3_int64>(seconds / 86400.0));
        else
            sqlite3_result_double(c, seconds / 86400.0);
    });
}

} // namespace

void daysBetween(sqlite3_context *c, int n, sqlite3_value **v) { fnDaysBetween(c, n, v); }
void truncDate(sqlite3_context *c, int n, sqlite3_value **v) { fnTruncDate<false>(c, n, v); }
void roundDate(sqlite3_context *c, int n, sqlite3_value **v) { fnTruncDate<true>(c, n, v); }
void dateText(sqlite3_context *c, int n, sqlite3_value **v) { fnDateText(c, n, v); }
void toCharDate(sqlite3_context *c, int n, sqlite3_value **v) { fnToCharDate(c, n, v); }
void toDateNls(sqlite3_context *c, int n, sqlite3_value **v) { fnToDateNls(c, n, v); }
void toDate(sqlite3_context *c, int n, sqlite3_value **v) { fnToDate(c, n, v); }
void addMonths(sqlite3_context *c, int n, sqlite3_value **v) { fnAddMonths(c, n, v); }
void lastDay(sqlite3_context *c, int n, sqlite3_value **v) { fnLastDay(c, n, v); }
void dateValue(sqlite3_context *c, int n, sqlite3_value **v) { fnDateValue(c, n, v); }
void dateAdd(sqlite3_context *c, int n, sqlite3_value **v) { fnDateStep<1>(c, n, v); }
void dateSubtract(sqlite3_context *c, int n, sqlite3_value **v) { fnDateStep<-1>(c, n, v); }

} // namespace korax::server::sqlite::fn
