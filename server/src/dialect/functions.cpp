#include "functions.h"

#include "nls_date.h"
#include "oracle_text.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace korax::server::dialect {

namespace {

struct State
{
    FunctionContext *context = nullptr;
    std::optional<DateFormat> nls;  // compiled NLS_DATE_FORMAT, rebuilt when it changes
    std::string scratch[3];
    std::string out;

    const DateFormat &nlsFormat()
    {
        const std::string model = context->nlsDateFormat();
        if (!nls || nls->model() != model)
            nls.emplace(model.empty() ? std::string_view("DD-MON-RR") : std::string_view(model));
        return *nls;
    }
};

State &state(sqlite3_context *c)
{
    return **static_cast<std::shared_ptr<State> *>(sqlite3_user_data(c));
}

void raise(sqlite3_context *c, const OraFailure &f)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "ORA-%05d: %s", f.code, f.message);
    sqlite3_result_error(c, buf, -1);
}

// The value as Oracle text; false for NULL (and for '', which Oracle holds as NULL).
bool textOf(sqlite3_value *v, std::string &scratch, std::string_view &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        scratch.clear();
        appendOracleInteger(sqlite3_value_int64(v), scratch);
        out = scratch;
        return true;
    case SQLITE_FLOAT:
        scratch.clear();
        appendOracleNumber(sqlite3_value_double(v), scratch);
        out = scratch;
        return true;
    default: {
        const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
        out = std::string_view(s ? s : "", static_cast<size_t>(sqlite3_value_bytes(v)));
        return !out.empty();
    }
    }
}

void resultText(sqlite3_context *c, std::string_view s)
{
    if (s.empty())
        sqlite3_result_null(c);
    else
        sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A number from a value; text must read as a number (ORA-01722).
double numberOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return static_cast<double>(sqlite3_value_int64(v));
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return sqlite3_value_double(v);
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
    while (s && *s == ' ')
        ++s;
    char *end = nullptr;
    const double d = s ? std::strtod(s, &end) : 0;
    while (end && *end == ' ')
        ++end;
    if (!s || end == s || *end != '\0')
        throw OraFailure{1722, "invalid number"};
    return d;
}

// A date from a value: numbers are day counts, text reads in the NLS format.
double dateOf(State &st, sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        std::string_view text;
        textOf(v, st.scratch[0], text);
        return st.nlsFormat().parse(text, st.context->now());
    }
    return sqlite3_value_double(v);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

template <typename F>
void guarded(sqlite3_context *c, F &&f)
{
    try {
        f();
    } catch (const OraFailure &e) {
        raise(c, e);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(c);
    }
}

// ---- session ---------------------------------------------------------------

void fnUser(sqlite3_context *c, int, sqlite3_value **)
{
    const std::string u = state(c).context->user();
    resultText(c, u);
}

void fnSysdate(sqlite3_context *c, int, sqlite3_value **)
{
    sqlite3_result_double(c, state(c).context->now());
}

// ---- text --------------------------------------------------------------------

void fnConcat(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    State &st = state(c);
    st.out.clear();
    for (int i = 0; i < argc; ++i) {
        std::string_view t;
        if (textOf(argv[i], st.scratch[0], t))
            st.out += t;
    }
    resultText(c, st.out);
}

template <bool Upper>
void fnCase(sqlite3_context *c, int, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view t;
    if (!textOf(argv[0], st.scratch[0], t)) {
        sqlite3_result_null(c);
        return;
    }
    st.out.assign(t);
    if (Upper)
        upperInPlace(st.out.data(), st.out.size());
    else
        lowerInPlace(st.out.data(), st.out.size());
    resultText(c, st.out);
}

void fnLength(sqlite3_context *c, int, sqlite3_value **argv)
{
    std::string_view t;
    if (!textOf(argv[0], state(c).scratch[0], t))
        sqlite3_result_null(c);
    else
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(utf8Length(t)));
}

void fnSubstr(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t;
        if (anyNull(argc, argv) || !textOf(argv[0], st.scratch[0], t)) {
            sqlite3_result_null(c);
            return;
        }
        long long start = static_cast<long long>(std::trunc(numberOf(argv[1])));
        const long long length = static_cast<long long>(utf8Length(t));
        if (start == 0)
            start = 1;
        if (start < 0)
            start = length + start + 1;
        if (start < 1 || start > length) {
            sqlite3_result_null(c);
            return;
        }
        long long count = length - start + 1;
        if (argc == 3) {
            const double n = std::trunc(numberOf(argv[2]));
            if (n < 1) {
                sqlite3_result_null(c);
                return;
            }
            if (n < static_cast<double>(count))
                count = static_cast<long long>(n);
        }
        const size_t from = utf8Offset(t, static_cast<size_t>(start - 1));
        const size_t to = from + utf8Offset(t.substr(from), static_cast<size_t>(count));
        resultText(c, t.substr(from, to - from));
    });
}

template <bool Left>
void fnPad(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t, pad = " ";
        if (anyNull(argc, argv) || !textOf(argv[0], st.scratch[0], t)
            || (argc == 3 && !textOf(argv[2], st.scratch[1], pad))) {
            sqlite3_result_null(c);
            return;
        }
        const double n = std::trunc(numberOf(argv[1]));
        if (n < 1) {
            sqlite3_result_null(c);
            return;
        }
        const size_t width = static_cast<size_t>(n);
        const size_t len = utf8Length(t);
        if (len >= width) {
            resultText(c, t.substr(0, utf8Offset(t, width)));
            return;
        }
        std::string fill;
        const size_t padLen = utf8Length(pad);
        for (size_t have = 0; have < width - len;) {
            const size_t take = std::min(padLen, width - len - have);
            fill.append(pad.substr(0, utf8Offset(pad, take)));
            have += take;
        }
        st.out.assign(Left ? fill : std::string(t));
        st.out += Left ? t : std::string_view(fill);
        resultText(c, st.out);
    });
}

void fnReplace(sqlite3_context *c, int, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view s, from, to;
    if (!textOf(argv[0], st.scratch[0], s)) {
        sqlite3_result_null(c);
        return;
    }
    if (!textOf(argv[1], st.scratch[1], from)) {
        resultText(c, s);
        return;
    }
    textOf(argv[2], st.scratch[2], to);
    st.out.clear();
    for (size_t i = 0;;) {
        const size_t at = s.find(from, i);
        if (at == std::string_view::npos) {
            st.out += s.substr(i);
            break;
        }
        st.out += s.substr(i, at - i);
        st.out += to;
        i = at + from.size();
    }
    resultText(c, st.out);
}

void fnLike(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view pattern, text;
    if (!textOf(argv[0], st.scratch[0], pattern) || !textOf(argv[1], st.scratch[1], text)) {
        sqlite3_result_null(c);
        return;
    }
    unsigned escape = 0;
    if (argc == 3) {
        std::string_view e;
        if (!textOf(argv[2], st.scratch[2], e)) {
            sqlite3_result_null(c);
            return;
        }
        size_t i = 0;
        escape = utf8Next(e, i);
        if (i != e.size()) {
            raise(c, OraFailure{1425, "escape character must be character string of length 1"});
            return;
        }
    }
    bool badEscape = false;
    const bool match = likeMatch(pattern, text, escape, &badEscape);
    if (badEscape)
        raise(c, OraFailure{1424, "missing or illegal character following the escape character"});
    else
        sqlite3_result_int(c, match ? 1 : 0);
}

// ---- numbers -----------------------------------------------------------------

double roundTo(double v, double digits, bool truncate)
{
    const double scale = std::pow(10.0, digits);
    const double scaled = v * scale;
    // A tiny nudge keeps 2.675 from reading as 2.67499999...
    const double adjusted = truncate ? std::trunc(scaled + (scaled >= 0 ? 1e-9 : -1e-9))
                                     : std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return adjusted / scale;
}

template <bool Truncate>
void fnRound(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            sqlite3_result_int64(c, sqlite3_value_int64(argv[0]));
            return;
        }
        const double v = numberOf(argv[0]);
        const double digits = argc == 2 ? std::trunc(numberOf(argv[1])) : 0;
        const double r = roundTo(v, digits, Truncate);
        if (r == std::floor(r) && std::fabs(r) < 9e15)
            sqlite3_result_int64(c, static_cast<sqlite3_int64>(r));
        else
            sqlite3_result_double(c, r);
    });
}

void fnMod(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
            sqlite3_result_int64(c, b == 0 ? a : a % b);
            return;
        }
        const double a = numberOf(argv[0]), b = numberOf(argv[1]);
        sqlite3_result_double(c, b == 0 ? a : a - b * std::trunc(a / b));
    });
}

void fnToNumber(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL
            || (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0)) {
            sqlite3_result_null(c);
            return;
        }
        const double d = numberOf(argv[0]);
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
        else
            sqlite3_result_double(c, d);
    });
}

// TO_CHAR(number[, model]): 9 0 . , D G FM.
void fnToChar(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t;
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT || argc == 1 || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            if (!textOf(argv[0], st.scratch[0], t))
                sqlite3_result_null(c);
            else
                resultText(c, t);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        std::string_view model;
        textOf(argv[1], st.scratch[1], model);
        bool fill = false, group = false, leadingZero = false, point = false;
        int intDigits = 0, decimals = 0;
        for (size_t i = 0; i < model.size(); ++i) {
            const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(model[i])));
            if (ch == 'F' && i + 1 < model.size() && std::toupper(static_cast<unsigned char>(model[i + 1])) == 'M') {
                fill = true;
                ++i;
            } else if (ch == '9' || ch == '0') {
                if (point)
                    ++decimals;
                else {
                    if (ch == '0' && intDigits == 0)
                        leadingZero = true;
                    ++intDigits;
                }
            } else if (ch == '.' || ch == 'D') {
                point = true;
            } else if (ch == ',' || ch == 'G') {
                group = true;
            } else {
                throw OraFailure{1481, "invalid number format model"};
            }
        }
        const double v = roundTo(numberOf(argv[0]), decimals, false);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
        std::string digits(buf);
        const size_t dot = digits.find('.');
        std::string whole = digits.substr(0, dot);
        const std::string frac = dot == std::string::npos ? "" : digits.substr(dot + 1);
        if (whole == "0" && !leadingZero && decimals > 0)
            whole.clear();
        if (static_cast<int>(whole.size()) > std::max(intDigits, 1)) {
            st.out.assign(static_cast<size_t>(intDigits + decimals + (point ? 1 : 0) + 1), '#');
            resultText(c, st.out);
            return;
        }
        while (leadingZero && static_cast<int>(whole.size()) < intDigits)
            whole.insert(0, "0");
        if (group)
            for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
                whole.insert(static_cast<size_t>(i), ",");
        st.out = (v < 0 ? "-" : "") + whole + (point ? "." + frac : "");
        if (!fill) {
            const size_t width = model.size() + 1;
            if (st.out.size() < width)
                st.out.insert(0, width - st.out.size(), ' ');
        }
        resultText(c, st.out);
    });
}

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
    if (f == "D" || f == "DY" || f == "DAY") {
        const long long days = static_cast<long long>(day);
        return static_cast<double>(days - ((days - 1) % 7 + 7) % 7);
    }
    throw OraFailure{1899, "bad precision specifier"};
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
        sqlite3_result_double(c, truncDate(d, fmt));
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

void fnToCharDate(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view model;
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        const double d = dateOf(st, argv[0]);
        if (!textOf(argv[1], st.scratch[1], model)) {
            st.out.clear();
            st.nlsFormat().render(d, st.out);
        } else {
            st.out.clear();
            DateFormat(model).render(d, st.out);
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
        long long months = static_cast<long long>(y) * 12 + (m - 1) + static_cast<long long>(std::trunc(numberOf(argv[1])));
        const int ny = static_cast<int>(months >= 0 ? months / 12 : (months - 11) / 12);
        const int nm = static_cast<int>(months - static_cast<long long>(ny) * 12) + 1;
        const int nd = lastDay || dd > daysInMonth(ny, nm) ? daysInMonth(ny, nm) : dd;
        sqlite3_result_double(c, static_cast<double>(daysFromCivil(ny, nm, nd)) + time);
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

void destroyState(void *p)
{
    delete static_cast<std::shared_ptr<State> *>(p);
}

} // namespace

bool registerFunctions(sqlite3 *db, FunctionContext *context)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    auto st = std::make_shared<State>();
    st->context = context;
    using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
    struct Entry
    {
        const char *name;
        int argc;
        Fn fn;
        bool deterministic;
    };
    // Deterministic within one statement: SQLite may then compute calls on constants
    // once per execution (the NLS format and the clock do not change mid-statement).
    static const Entry entries[] = {
        {"ora_user", 0, fnUser, true},
        {"ora_sysdate", 0, fnSysdate, true},
        {"ora_concat", -1, fnConcat, true},
        {"ora_upper", 1, fnCase<true>, true},
        {"ora_lower", 1, fnCase<false>, true},
        {"ora_length", 1, fnLength, true},
        {"ora_substr", 2, fnSubstr, true},
        {"ora_substr", 3, fnSubstr, true},
        {"ora_lpad", 2, fnPad<true>, true},
        {"ora_lpad", 3, fnPad<true>, true},
        {"ora_rpad", 2, fnPad<false>, true},
        {"ora_rpad", 3, fnPad<false>, true},
        {"ora_replace", 3, fnReplace, true},
        {"like", 2, fnLike, true},
        {"like", 3, fnLike, true},
        {"ora_trunc", 1, fnRound<true>, true},
        {"ora_trunc", 2, fnRound<true>, true},
        {"ora_round", 1, fnRound<false>, true},
        {"ora_round", 2, fnRound<false>, true},
        {"ora_mod", 2, fnMod, true},
        {"ora_to_number", 1, fnToNumber, true},
        {"ora_to_char", 1, fnToChar, true},
        {"ora_to_char", 2, fnToChar, true},
        {"ora_trunc_date", 1, fnTruncDate<false>, true},
        {"ora_trunc_date", 2, fnTruncDate<false>, true},
        {"ora_round_date", 1, fnTruncDate<true>, true},
        {"ora_round_date", 2, fnTruncDate<true>, true},
        {"ora_date_text", 1, fnDateText, true},
        {"ora_to_char_date", 2, fnToCharDate, true},
        {"ora_to_date_nls", 1, fnToDateNls, true},
        {"ora_to_date", 2, fnToDate, true},
        {"ora_add_months", 2, fnAddMonths, true},
        {"ora_last_day", 1, fnLastDay, true},
    };
    bool ok = true;
    for (const Entry &e : entries) {
        const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        auto *holder = new std::shared_ptr<State>(st);
        if (sqlite3_create_function_v2(db, e.name, e.argc, flags, holder, e.fn, nullptr, nullptr, destroyState)
            != SQLITE_OK)
            ok = false;
    }
    return ok;
}

} // namespace korax::server::dialect
