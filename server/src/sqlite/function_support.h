#pragma once

// What the SQL functions share: the per-connection state (session context and the
// compiled NLS date format), reading values the Oracle way, raising ORA errors.

#include "functions.h"
#include "nls_date.h"
#include "oracle_text.h"
#include "whole_seconds.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "decimal.h"
#include "exact_value.h"

namespace korax::server::sqlite::fn {

struct State
{
    FunctionContext *context = nullptr;
    std::optional<DateFormat> nls;  // compiled NLS_DATE_FORMAT, rebuilt when it changes
    std::string scratch[3];
    std::string out;

    // NLS_NUMERIC_CHARACTERS: the decimal character, then the group separator.
    char decimal() const
    {
        const std::string chars = context->nlsNumericCharacters();
        return chars.size() == 2 ? chars[0] : '.';
    }
    char group() const
    {
        const std::string chars = context->nlsNumericCharacters();
        return chars.size() == 2 ? chars[1] : ',';
    }
    // The decimal character and group separator of a TO_NUMBER or TO_CHAR: the pair its
    // argument `at` holds (ora_numeric_characters' result), else the session's.
    std::pair<char, char> numericCharacters(int argc, sqlite3_value **argv, int at) const
    {
        if (argc > at && sqlite3_value_bytes(argv[at]) == 2) {
            const auto *pair = reinterpret_cast<const char *>(sqlite3_value_text(argv[at]));
            return {pair[0], pair[1]};
        }
        return {decimal(), group()};
    }

    const DateFormat &nlsFormat()
    {
        const std::string model = context->nlsDateFormat();
        const std::string_view effective = model.empty() ? std::string_view("DD-MON-RR") : std::string_view(model);
        if (!nls || nls->model() != effective)
            nls.emplace(effective);
        return *nls;
    }
};

inline State &state(sqlite3_context *c)
{
    return **static_cast<std::shared_ptr<State> *>(sqlite3_user_data(c));
}

inline void raise(sqlite3_context *c, const OraFailure &f)
{
    const Error e = f.detail.empty() ? oraError(f.code) : oraError(f.code, {f.detail});
    sqlite3_result_error(c, e.what(), -1);
}

// A number carried exactly (exact_value.h).
inline bool exactOf(sqlite3_value *v, Decimal &out)
{
    return sqlite3_value_type(v) == SQLITE_BLOB && decodeExact(sqlite3_value_blob(v), sqlite3_value_bytes(v), out);
}

// The value as Oracle text; false for NULL (and for '', which Oracle holds as NULL).
// A number is written with `decimal` as its decimal character.
inline bool textOf(sqlite3_value *v, std::string &scratch, std::string_view &out, char decimal = '.')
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
        appendOracleNumber(sqlite3_value_double(v), scratch, decimal);
        out = scratch;
        return true;
    default: {
        if (Decimal exact; exactOf(v, exact)) {
            scratch.clear();
            appendDecimal(exact, decimal, scratch);
            out = scratch;
            return true;
        }
        const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
        out = std::string_view(s ? s : "", static_cast<size_t>(sqlite3_value_bytes(v)));
        return !out.empty();
    }
    }
}

inline void resultText(sqlite3_context *c, std::string_view s)
{
    if (s.empty())
        sqlite3_result_null(c);
    else
        sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A number from a value; text must read as a number as a whole (ORA-01722), with
// `decimal` as its decimal character, whatever the process's locale.
inline double numberOf(sqlite3_value *v, char decimal = '.')
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return static_cast<double>(sqlite3_value_int64(v));
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return sqlite3_value_double(v);
    if (Decimal exact; exactOf(v, exact))
        return exact.toDouble();
    // Read in the C locale whatever the process's LC_NUMERIC (a Qt application takes the
    // user's, where the decimal point may be a comma).
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
    std::string_view text = s ? std::string_view(s) : std::string_view();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    // Decimal text only: "nan", "inf" and hexadecimal are not numbers here.
    std::string local;
    if (decimal != '.') {
        if (text.find('.') != std::string_view::npos)
            throw OraFailure{Ora::InvalidNumber};
        local.assign(text);
        for (char &ch : local)
            if (ch == decimal)
                ch = '.';
        text = local;
    }
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        throw OraFailure{Ora::InvalidNumber};
    double d = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc::result_out_of_range)
        throw OraFailure{Ora::NumericOverflow};
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw OraFailure{Ora::InvalidNumber};
    if (!std::isfinite(d))
        throw OraFailure{Ora::NumericOverflow};
    return d;
}

// As above, with the session's NLS decimal character.
inline double numberOf(sqlite3_context *c, sqlite3_value *v)
{
    return numberOf(v, state(c).decimal());
}

// A date from a value: numbers are day counts, text reads in the NLS format.
inline double dateOf(State &st, sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        std::string_view text;
        textOf(v, st.scratch[0], text);
        return st.nlsFormat().parse(text, st.context->now());
    }
    if (Decimal exact; exactOf(v, exact))
        return checkedDate(exact.toDouble());
    return checkedDate(sqlite3_value_double(v));
}

inline bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

template <typename F>
inline void guarded(sqlite3_context *c, F &&f)
{
    try {
        f();
    } catch (const OraFailure &e) {
        raise(c, e);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(c);
    }
}

using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

// functions_text.cpp
void user(sqlite3_context *, int, sqlite3_value **);
void sysdate(sqlite3_context *, int, sqlite3_value **);
void concat(sqlite3_context *, int, sqlite3_value **);
void upper(sqlite3_context *, int, sqlite3_value **);
void lower(sqlite3_context *, int, sqlite3_value **);
void length(sqlite3_context *, int, sqlite3_value **);
void substr(sqlite3_context *, int, sqlite3_value **);
void lpad(sqlite3_context *, int, sqlite3_value **);
void rpad(sqlite3_context *, int, sqlite3_value **);
void replace(sqlite3_context *, int, sqlite3_value **);
void instr(sqlite3_context *, int, sqlite3_value **);
void like(sqlite3_context *, int, sqlite3_value **);
// functions_characters.cpp
void initcap(sqlite3_context *, int, sqlite3_value **);
void ascii(sqlite3_context *, int, sqlite3_value **);
void translate(sqlite3_context *, int, sqlite3_value **);
void trim(sqlite3_context *, int, sqlite3_value **);
void fitText(sqlite3_context *, int, sqlite3_value **);
// functions_number.cpp
void trunc(sqlite3_context *, int, sqlite3_value **);
void round(sqlite3_context *, int, sqlite3_value **);
void mod(sqlite3_context *, int, sqlite3_value **);
void toNumber(sqlite3_context *, int, sqlite3_value **);
void toChar(sqlite3_context *, int, sqlite3_value **);
// functions_math.cpp
void sqrt(sqlite3_context *, int, sqlite3_value **);
void ln(sqlite3_context *, int, sqlite3_value **);
void log(sqlite3_context *, int, sqlite3_value **);
void power(sqlite3_context *, int, sqlite3_value **);
void chr(sqlite3_context *, int, sqlite3_value **);
// functions_number_model.cpp
void toNumberModel(sqlite3_context *, int, sqlite3_value **);
void numericCharacters(sqlite3_context *, int, sqlite3_value **);
void number(sqlite3_context *, int, sqlite3_value **);
void singleRow(sqlite3_context *, int, sqlite3_value **);
void divide(sqlite3_context *, int, sqlite3_value **);
void add(sqlite3_context *, int, sqlite3_value **);
void sumOfTerms(sqlite3_context *, int, sqlite3_value **);
// A number argument as a decimal (decimal.h); false for NULL or ''. Text reads in the NLS.
bool decimalOf(sqlite3_context *c, sqlite3_value *v, Decimal &out);
// A decimal result: past NUMBER's range ORA-01426; a value a double holds as that double (a
// whole number as an integer when wholeAsInteger), any other carried exactly.
void resultDecimal(sqlite3_context *c, const Decimal &d, bool wholeAsInteger = true);
// What a table's column keeps of a decimal: always a double (the nearest) or an integer,
// never a value carried exactly; past NUMBER's range ORA-01426.
void resultStored(sqlite3_context *c, const Decimal &d, bool wholeAsInteger);
// ora_cmp(a, b): -1, 0 or 1 for two numbers, NULL when one is; ora_dec(text): a literal
// of more digits than a double keeps; ora_neg(x): -x; ora_abs(x): ABS(x).
void numberCompare(sqlite3_context *, int, sqlite3_value **);
void exactLiteral(sqlite3_context *, int, sqlite3_value **);
void negate(sqlite3_context *, int, sqlite3_value **);
void absolute(sqlite3_context *, int, sqlite3_value **);
void sign(sqlite3_context *, int, sqlite3_value **);
void ceiling(sqlite3_context *, int, sqlite3_value **);
void floorOf(sqlite3_context *, int, sqlite3_value **);
void exponential(sqlite3_context *, int, sqlite3_value **);
// ora_real(x): a number carried exactly as its nearest double, where SQLite's own operators
// take it (a day count moved by it); anything else as it is.
void nearestDouble(sqlite3_context *, int, sqlite3_value **);
// GREATEST and LEAST of numbers that may be carried exactly: NULL when one is NULL.
void greatest(sqlite3_context *, int, sqlite3_value **);
void least(sqlite3_context *, int, sqlite3_value **);
void daysBetween(sqlite3_context *, int, sqlite3_value **);
void subtract(sqlite3_context *, int, sqlite3_value **);
void multiply(sqlite3_context *, int, sqlite3_value **);
// ora_sum and ora_avg, aggregates and window functions; false when SQLite refused one.
bool registerTotals(sqlite3 *db, void *userData, void (*destroy)(void *));
bool registerAverage(sqlite3 *db, void *userData, void (*destroy)(void *));
// functions_stored.cpp
void storedNumber(sqlite3_context *, int, sqlite3_value **);
void storedText(sqlite3_context *, int, sqlite3_value **);
// functions_date.cpp
void truncDate(sqlite3_context *, int, sqlite3_value **);
void roundDate(sqlite3_context *, int, sqlite3_value **);
void dateText(sqlite3_context *, int, sqlite3_value **);
void toCharDate(sqlite3_context *, int, sqlite3_value **);
void toDateNls(sqlite3_context *, int, sqlite3_value **);
void toDate(sqlite3_context *, int, sqlite3_value **);
void addMonths(sqlite3_context *, int, sqlite3_value **);
void lastDay(sqlite3_context *, int, sqlite3_value **);
void dateValue(sqlite3_context *, int, sqlite3_value **);
void dateAdd(sqlite3_context *, int, sqlite3_value **);
void dateSubtract(sqlite3_context *, int, sqlite3_value **);
// functions_calendar.cpp
void monthsBetween(sqlite3_context *, int, sqlite3_value **);
void nextDay(sqlite3_context *, int, sqlite3_value **);

} // namespace korax::server::sqlite::fn
