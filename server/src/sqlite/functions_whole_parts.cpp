// SIGN, CEIL and FLOOR of a number in any of the forms a statement carries it (an exact value
// among them, which SQLite's own functions read as NULL), and EXP of its nearest double.
#include "decimal.h"
#include "function_support.h"

#include <cmath>

namespace korax::server::sqlite::fn {

namespace {

// The whole number at or above (ceiling) or at or below a.
Decimal wholeOf(const Decimal &a, bool ceiling)
{
    const Decimal truncated = roundTo(a, 0, true);
    const int side = compare(a, truncated);
    if ((ceiling && side > 0) || (!ceiling && side < 0)) {
        const auto moved = add(truncated, Decimal::ofInteger(ceiling ? 1 : -1));
        if (!moved)
            throw OraFailure{Ora::NumericOverflow};
        return *moved;
    }
    return truncated;
}

void whole(sqlite3_context *c, sqlite3_value **argv, bool ceiling)
{
    guarded(c, [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: sqlite3_result_null(c); return;
        case SQLITE_INTEGER: sqlite3_result_value(c, argv[0]); return;
        case SQLITE_FLOAT: {
            // a double that is not whole is below 2^53, where its shortest decimal is not whole either
            const double d = sqlite3_value_double(argv[0]);
            sqlite3_result_double(c, ceiling ? std::ceil(d) : std::floor(d));
            return;
        }
        default: break;
        }
        Decimal d;
        if (!decimalOf(c, argv[0], d)) {
            sqlite3_result_null(c);
            return;
        }
        resultDecimal(c, wholeOf(d, ceiling), true);
    });
}

} // namespace

void sign(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        Decimal d;
        if (!decimalOf(c, argv[0], d)) {
            sqlite3_result_null(c);
            return;
        }
        sqlite3_result_int(c, d.coefficient > 0 ? 1 : d.coefficient < 0 ? -1 : 0);
    });
}

void ceiling(sqlite3_context *c, int, sqlite3_value **argv)
{
    whole(c, argv, true);
}

void floorOf(sqlite3_context *c, int, sqlite3_value **argv)
{
    whole(c, argv, false);
}

// e to the nearest double of n; past NUMBER's range ORA-01426.
void exponential(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL
            || (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0)) {
            sqlite3_result_null(c);
            return;
        }
        const double x = std::exp(numberOf(c, argv[0]));
        if (!std::isfinite(x))
            throw OraFailure{Ora::NumericOverflow};
        resultDecimal(c, Decimal::ofDouble(x), false);
    });
}

} // namespace korax::server::sqlite::fn
