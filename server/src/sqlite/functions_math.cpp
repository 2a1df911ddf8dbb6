// SQRT, LN, LOG, POWER and CHR: an argument outside the function's domain is ORA-01428
// naming it, where SQLite's own functions would answer NULL.
#include "function_support.h"

#include <cmath>

namespace korax::server::sqlite::fn {

namespace {

[[noreturn]] void outOfRange(sqlite3_value *argument)
{
    std::string scratch;
    std::string_view text;
    textOf(argument, scratch, text);
    throw OraFailure{Ora::ArgumentOutOfRange, std::string(text)};
}

// A whole number comes back as an integer, as Oracle's NUMBER prints it.
void resultNumber(sqlite3_context *c, double d)
{
    if (!std::isfinite(d))
        throw OraFailure{Ora::NumericOverflow};
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(c, d);
}

} // namespace

void sqrt(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(c);
        const double n = numberOf(c, argv[0]);
        if (n < 0)
            outOfRange(argv[0]);
        resultNumber(c, std::sqrt(n));
    });
}

void ln(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(c);
        const double n = numberOf(c, argv[0]);
        if (!(n > 0))
            outOfRange(argv[0]);
        resultNumber(c, std::log(n));
    });
}

// LOG(base, n): a positive base other than 1, a positive n.
void log(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(c);
        const double base = numberOf(c, argv[0]), n = numberOf(c, argv[1]);
        if (!(base > 0) || base == 1)
            outOfRange(argv[0]);
        if (!(n > 0))
            outOfRange(argv[1]);
        resultNumber(c, std::log(n) / std::log(base));
    });
}

// POWER(m, n): a negative m takes only a whole n; 0 to a negative power has no value.
void power(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(c);
        const double m = numberOf(c, argv[0]), n = numberOf(c, argv[1]);
        if ((m < 0 && n != std::trunc(n)) || (m == 0 && n < 0))
            outOfRange(argv[0]);
        resultNumber(c, std::pow(m, n));
    });
}

// CHR(n): the character of code n (its fraction dropped); a negative n has none.
void chr(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv))
            return sqlite3_result_null(c);
        const double n = std::trunc(numberOf(c, argv[0]));
        if (n < 0 || n > 0x10FFFF)
            outOfRange(argv[0]);
        const auto code = static_cast<unsigned>(n);
        std::string out;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        sqlite3_result_text(c, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
    });
}

} // namespace korax::server::sqlite::fn
