// NUMBER arithmetic in decimal (decimal.h): + - * /, SUM and AVG.
#include "decimal.h"
#include "function_support.h"

#include <cstring>

namespace korax::server::sqlite::fn {

// false: NULL (or '', which Oracle holds as NULL).
bool decimalOf(sqlite3_context *c, sqlite3_value *v, Decimal &out)
{
    // Each storage class has its own way into Decimal. NULL returns false and leaves out
    // untouched, so callers must test the result before using out.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: out = Decimal::ofInteger(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = Decimal::ofDouble(sqlite3_value_double(v)); return true;
    default:
        // The exactly carried form is tried first, because the fallback through numberOf passes
        // through a double and would lose digits beyond its precision.
        if (exactOf(v, out))
            return true;
        if (sqlite3_value_bytes(v) == 0)
            return false;
        out = Decimal::ofDouble(numberOf(c, v));
        return true;
    }
}

// Picks the narrowest form that holds the value: an integer if the caller allows it and the value
// is whole, else a REAL if a double fits it, else the kExactBytes blob that exactOf reads back.
// With wholeAsInteger false, a whole 3 comes back as 3.0.
void resultDecimal(sqlite3_context *c, const Decimal &value, bool wholeAsInteger)
{
    const auto d = inRange(value);
    if (!d)
        throw OraFailure{Ora::NumericOverflow};
    if (const auto whole = wholeAsInteger ? d->toInteger() : std::nullopt) {
        sqlite3_result_int64(c, *whole);
    } else if (d->fitsDouble()) {
        const double x = d->toDouble();
        // Negative zero equals 0, so this test also turns -0.0 into plain 0.0.
        sqlite3_result_double(c, x == 0 ? 0.0 : x);
    } else {
        unsigned char bytes[kExactBytes];
        encodeExact(d->normalized(), bytes);
        // bytes is a local array, so SQLITE_TRANSIENT is needed to make SQLite take its own copy
        // before this returns.
        sqlite3_result_blob(c, bytes, kExactBytes, SQLITE_TRANSIENT);
    }
}

void resultStored(sqlite3_context *c, const Decimal &value, bool wholeAsInteger)
{
    const auto d = inRange(value);
    if (!d)
        throw OraFailure{Ora::NumericOverflow};
    if (const auto whole = wholeAsInteger ? d->toInteger() : std::nullopt) {
        sqlite3_result_int64(c, *whole);
    } else {
        const double x = d->toDouble();
        sqlite3_result_double(c, x == 0 ? 0.0 : x);
    }
}

namespace {

enum class Op { Add, Subtract, Multiply, Divide };

// Unwraps the result of a Decimal operation; an empty optional becomes the numeric overflow error,
// so callers can nest it in an expression.
Decimal checked(std::optional<Decimal> d)
{
    if (!d)
        throw OraFailure{Ora::NumericOverflow};
    return *d;
}

void arithmetic(sqlite3_context *c, sqlite3_value **argv, Op op)
{
    guarded(c, [&] {
        // Two integers are computed in 64 bits without building Decimals. Division is kept out
        // because C++ would drop the fraction: 7 / 2 must give 3.5, not 3.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER
            && op != Op::Divide) {
            const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
            sqlite3_int64 r = 0;
            const bool overflow = op == Op::Add        ? __builtin_add_overflow(a, b, &r)
                                  : op == Op::Subtract ? __builtin_sub_overflow(a, b, &r)
                                                       : __builtin_mul_overflow(a, b, &r);
            // On overflow r holds a wrapped value and is dropped; the same operands are then
            // computed again as Decimals, so 9223372036854775807 + 1 still gets its true sum.
            if (!overflow) {
                sqlite3_result_int64(c, r);
                return;
            }
        }
        Decimal a, b;
        // Both operands are read before the divisor is tested, so NULL / 0 is NULL and not an
        // error.
        if (!decimalOf(c, argv[0], a) || !decimalOf(c, argv[1], b)) {
            sqlite3_result_null(c);
            return;
        }
        if (op == Op::Divide && b.isZero())
            throw OraFailure{Ora::DivisorIsZero};
        std::optional<Decimal> r;
        switch (op) {
        case Op::Add: r = add(a, b); break;
        case Op::Subtract: r = add(a, negated(b)); break;
        case Op::Multiply: r = multiply(a, b); break;
        case Op::Divide: r = divide(a, b); break;
        }
        // a column keeps the type of its values: REAL operands give a REAL, 0.0 included
        const bool integers = sqlite3_value_type(argv[0]) != SQLITE_FLOAT && sqlite3_value_type(argv[1]) != SQLITE_FLOAT
                              && op != Op::Divide;
        // Division passes false, so 6 / 2 gives the REAL 3.0, while an integer plus the text '2'
        // may still come back as an integer.
        resultDecimal(c, checked(r), integers);
    });
}

// a + b - c ...: the terms of a chain, those subtracted negated.
void sumOf(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        bool integers = true;
        sqlite3_int64 whole = 0;
        // Adds in 64 bits until a term isn't an integer or the sum overflows. The partial sum is
        // then abandoned and the Decimal loop starts again from the first term.
        for (int i = 0; i < argc && integers; ++i)
            integers = sqlite3_value_type(argv[i]) == SQLITE_INTEGER
                       && !__builtin_add_overflow(whole, sqlite3_value_int64(argv[i]), &whole);
        if (integers) {
            sqlite3_result_int64(c, whole);
            return;
        }
        Decimal total;
        bool real = false;
        for (int i = 0; i < argc; ++i) {
            Decimal d;
            if (!decimalOf(c, argv[i], d)) {
                sqlite3_result_null(c);
                return;
            }
            // One REAL term is enough to make the whole chain REAL: 1 + 2.0 + 3 gives 6.0.
            real = real || sqlite3_value_type(argv[i]) == SQLITE_FLOAT;
            total = checked(add(total, d));
        }
        resultDecimal(c, total, !real);
    });
}

} // namespace

// An ordering comparison of numbers that may be carried exactly.
void numberCompare(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
        if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if ((ta == SQLITE_INTEGER || ta == SQLITE_FLOAT) && (tb == SQLITE_INTEGER || tb == SQLITE_FLOAT)) {
            // SQLite compares an integer with a double exactly
            const double x = sqlite3_value_double(argv[0]), y = sqlite3_value_double(argv[1]);
            if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
                // Integers are compared as integers because doubles merge neighbours above 2^53:
                // 9007199254740993 and 9007199254740992 would look equal.
                const sqlite3_int64 i = sqlite3_value_int64(argv[0]), j = sqlite3_value_int64(argv[1]);
                sqlite3_result_int(c, i < j ? -1 : i > j ? 1 : 0);
            } else {
                sqlite3_result_int(c, x < y ? -1 : x > y ? 1 : 0);
            }
            return;
        }
        // Reached when at least one side is text or a blob, so both are compared as Decimals.
        Decimal a, b;
        if (!decimalOf(c, argv[0], a) || !decimalOf(c, argv[1], b)) {
            sqlite3_result_null(c);
            return;
        }
        sqlite3_result_int(c, compare(a, b));
    });
}

// A number literal of more digits than a double keeps, as its text.
void exactLiteral(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        const char *s = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        // The text is fetched before its byte count, since sqlite3_value_text may convert the
        // value and change its length.
        const auto d = parseDecimal(s ? std::string_view(s, std::size_t(sqlite3_value_bytes(argv[0]))) : "");
        if (!d)
            throw OraFailure{Ora::NumericOverflow};
        // A whole literal isn't turned into an integer here: it is a REAL if a double fits it,
        // else the exact blob.
        resultDecimal(c, *d, false);
    });
}

// Shared body of negate and absolute. With onlyBelowZero set, values that need no change leave
// early and only negative ones go on to the negation below.
void negateIf(sqlite3_context *c, sqlite3_value **argv, bool onlyBelowZero)
{
    guarded(c, [&] {
        if (onlyBelowZero) {
            Decimal d;
            const bool exact = exactOf(argv[0], d);
            if ((exact && d.coefficient >= 0) || (!exact && sqlite3_value_type(argv[0]) != SQLITE_TEXT
                                                   && sqlite3_value_type(argv[0]) != SQLITE_BLOB
                                                   && sqlite3_value_double(argv[0]) >= 0)
                || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
                // Zero, positive numbers and NULL are handed back as they came, so their type and
                // exact digits survive.
                sqlite3_result_value(c, argv[0]);
                return;
            }
            // The sign of plain text is known only once it is read, so text is settled here in
            // full: '-5' becomes 5.0 and an empty string NULL.
            if (!exact && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
                if (!decimalOf(c, argv[0], d)) {
                    sqlite3_result_null(c);
                    return;
                }
                resultDecimal(c, d.coefficient < 0 ? negated(d) : d, false);
                return;
            }
        }
        // INT64_MIN has no positive counterpart in 64 bits and negating it would be undefined, so
        // it goes on to the Decimal path.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) != INT64_MIN) {
            sqlite3_result_int64(c, -sqlite3_value_int64(argv[0]));
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
            sqlite3_result_double(c, -sqlite3_value_double(argv[0]));
            return;
        }
        Decimal d;
        if (!decimalOf(c, argv[0], d)) {
            sqlite3_result_null(c);
            return;
        }
        resultDecimal(c, negated(d), sqlite3_value_type(argv[0]) != SQLITE_FLOAT);
    });
}

void negate(sqlite3_context *c, int, sqlite3_value **argv)
{
    negateIf(c, argv, false);
}

void absolute(sqlite3_context *c, int, sqlite3_value **argv)
{
    negateIf(c, argv, true);
}

namespace {

// Keeps the position of the best argument as well as its Decimal, so the answer is the original
// value with its own type. wanted is the compare result that makes a later argument win: 1 for the
// greatest, -1 for the least.
void extremeOf(sqlite3_context *c, int argc, sqlite3_value **argv, int wanted)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        int best = 0;
        Decimal bestValue;
        if (!decimalOf(c, argv[0], bestValue)) {
            sqlite3_result_null(c);
            return;
        }
        for (int i = 1; i < argc; ++i) {
            Decimal d;
            if (!decimalOf(c, argv[i], d)) {
                sqlite3_result_null(c);
                return;
            }
            // Only a strict win replaces the best, so among equals the first stays: GREATEST(1,
            // 1.0) returns the integer 1.
            if (compare(d, bestValue) == wanted) {
                best = i;
                bestValue = d;
            }
        }
        sqlite3_result_value(c, argv[best]);
    });
}

} // namespace

void greatest(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    extremeOf(c, argc, argv, 1);
}

void least(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    extremeOf(c, argc, argv, -1);
}

// Rounds an exactly carried number to a double; other values, text and NULL included, pass
// unchanged.
void nearestDouble(sqlite3_context *c, int, sqlite3_value **argv)
{
    if (Decimal exact; exactOf(argv[0], exact))
        sqlite3_result_double(c, exact.toDouble());
    else
        sqlite3_result_value(c, argv[0]);
}

namespace {

// SUM and AVG keep an exact total, 38 digits as every NUMBER. The state lives in SQLite's
// aggregate memory, 8-byte aligned: the total is copied in and out.
struct Total
{
    // Raw bytes instead of a Decimal member, so Total asks for no stricter alignment than SQLite
    // gives. Decimal must stay trivially copyable for the memcpy in and out to be valid.
    unsigned char exact[sizeof(Decimal)];
    // Rows that weren't NULL and are still in the window frame: the divisor of AVG, and at 0 the
    // sign that the result is NULL.
    sqlite3_int64 count;
    bool real;  // a REAL was summed: the total is one too
};

Decimal exactOf(const Total &t)
{
    Decimal d;
    std::memcpy(static_cast<void *>(&d), t.exact, sizeof d);
    return d;
}

void accumulate(sqlite3_context *c, sqlite3_value *v, bool remove)
{
    guarded(c, [&] {
        Decimal d;
        // NULL rows return before the state is allocated, so they count neither in SUM nor in the
        // divisor of AVG.
        if (!decimalOf(c, v, d))
            return;
        // SQLite allocates and zeroes this memory on the group's first call and returns the same
        // block afterwards.
        auto *t = static_cast<Total *>(sqlite3_aggregate_context(c, sizeof(Total)));
        if (!t)
            throw std::bad_alloc();
        // A row leaving the frame is added negated. When 1 leaves the frame 1, 2, 3, the total
        // goes from 6 to 5 and the count from 3 to 2.
        if (remove)
            d = negated(d);
        // Once set, the flag stays set for the group, even after the REAL row has left the frame.
        t->real = t->real || sqlite3_value_type(v) == SQLITE_FLOAT;
        t->count += remove ? -1 : 1;
        // zeroed memory is a total of 0
        const Decimal sum = checked(add(exactOf(*t), d));
        std::memcpy(t->exact, static_cast<const void *>(&sum), sizeof sum);
    });
}

void sumStep(sqlite3_context *c, int, sqlite3_value **argv)
{
    accumulate(c, argv[0], false);
}

void sumInverse(sqlite3_context *c, int, sqlite3_value **argv)
{
    accumulate(c, argv[0], true);
}

// Serves as both the final and the current-value callback. It only reads the state, so SQLite can
// call it for row after row of a window.
template <bool Average>
void totalValue(sqlite3_context *c)
{
    guarded(c, [&] {
        // Size 0 asks for the existing state without allocating; null means that no row with a
        // value was ever added.
        auto *t = static_cast<Total *>(sqlite3_aggregate_context(c, 0));
        if (!t || t->count == 0) {
            sqlite3_result_null(c);
            return;
        }
        const Decimal total = exactOf(*t);
        if (!Average)
            return resultDecimal(c, total, !t->real);
        // The average is divided in Decimal and isn't made an integer: 1 and 2 give 1.5, 2 and 4
        // give 3.0.
        resultDecimal(c, checked(divide(total, Decimal::ofInteger(t->count))), false);
    });
}

} // namespace

// These wrappers share names with the Decimal operations; the parameter lists tell them apart.
void add(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Add); }
void sumOfTerms(sqlite3_context *c, int n, sqlite3_value **v) { sumOf(c, n, v); }
void subtract(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Subtract); }
void multiply(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Multiply); }
void divide(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Divide); }

// The callbacks go in the order step, final, value, inverse; the last two let SQLite slide a
// window frame without summing it afresh. SQLite calls destroy on userData when it drops the
// function, so the caller must not free it as well.
bool registerTotals(sqlite3 *db, void *userData, void (*destroy)(void *))
{
    return sqlite3_create_window_function(db, "ora_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, userData, sumStep,
                                          totalValue<false>, totalValue<false>, sumInverse, destroy)
           == SQLITE_OK;
}

// Differs from ora_sum only in the totalValue instance; step and inverse keep the same state.
bool registerAverage(sqlite3 *db, void *userData, void (*destroy)(void *))
{
    return sqlite3_create_window_function(db, "ora_avg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, userData, sumStep,
                                          totalValue<true>, totalValue<true>, sumInverse, destroy)
           == SQLITE_OK;
}

} // namespace korax::server::sqlite::fn
