// NUMBER arithmetic in decimal (decimal.h): + - * /, SUM and AVG.
#include "decimal.h"
#include "function_support.h"

#include <cstring>

namespace korax::server::sqlite::fn {

// false: NULL (or '', which Oracle holds as NULL).
bool decimalOf(sqlite3_context *c, sqlite3_value *v, Decimal &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: out = Decimal::ofInteger(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = Decimal::ofDouble(sqlite3_value_double(v)); return true;
    default:
        if (sqlite3_value_bytes(v) == 0)
            return false;
        out = Decimal::ofDouble(numberOf(c, v));
        return true;
    }
}

namespace {

// Past a double's range a sum or product is infinite, as SQLite's own arithmetic makes it
// (a DATE refuses it, ORA-01841); a quotient is an overflow.
void resultDouble(sqlite3_context *c, double d, bool overflowFails = false)
{
    if (overflowFails && !std::isfinite(d))
        throw OraFailure{Ora::NumericOverflow};
    sqlite3_result_double(c, d == 0 ? 0.0 : d);
}

} // namespace

void resultDecimal(sqlite3_context *c, const Decimal &d, bool overflowFails, bool wholeAsInteger)
{
    if (const auto whole = wholeAsInteger ? d.toInteger() : std::nullopt)
        sqlite3_result_int64(c, *whole);
    else
        resultDouble(c, d.toDouble(), overflowFails);
}

namespace {

enum class Op { Add, Subtract, Multiply, Divide };

void arithmetic(sqlite3_context *c, sqlite3_value **argv, Op op)
{
    guarded(c, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER
            && op != Op::Divide) {
            const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
            sqlite3_int64 r = 0;
            const bool overflow = op == Op::Add        ? __builtin_add_overflow(a, b, &r)
                                  : op == Op::Subtract ? __builtin_sub_overflow(a, b, &r)
                                                       : __builtin_mul_overflow(a, b, &r);
            if (!overflow) {
                sqlite3_result_int64(c, r);
                return;
            }
        }
        Decimal a, b;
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
        if (r) {
            // a column keeps the type of its values: REAL operands give a REAL, 0.0 included
            const bool integers = sqlite3_value_type(argv[0]) != SQLITE_FLOAT
                                  && sqlite3_value_type(argv[1]) != SQLITE_FLOAT && op != Op::Divide;
            resultDecimal(c, *r, op == Op::Divide, integers);
            return;
        }
        // past 38 digits: as close as a double gets
        const double x = a.toDouble(), y = b.toDouble();
        resultDouble(c, op == Op::Add ? x + y : op == Op::Subtract ? x - y : op == Op::Multiply ? x * y : x / y,
                     op == Op::Divide);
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
        for (int i = 0; i < argc && integers; ++i)
            integers = sqlite3_value_type(argv[i]) == SQLITE_INTEGER
                       && !__builtin_add_overflow(whole, sqlite3_value_int64(argv[i]), &whole);
        if (integers) {
            sqlite3_result_int64(c, whole);
            return;
        }
        Decimal total;
        bool real = false;
        double binary = 0;
        bool inBinary = false;
        for (int i = 0; i < argc; ++i) {
            Decimal d;
            if (!decimalOf(c, argv[i], d)) {
                sqlite3_result_null(c);
                return;
            }
            real = real || sqlite3_value_type(argv[i]) == SQLITE_FLOAT;
            if (!inBinary) {
                if (const auto sum = add(total, d)) {
                    total = *sum;
                    continue;
                }
                inBinary = true;
                binary = total.toDouble();
            }
            binary += d.toDouble();
        }
        if (inBinary)
            resultDouble(c, binary);
        else
            resultDecimal(c, total, false, !real);
    });
}

// SUM and AVG keep an exact total while it fits in 38 digits, a binary one past it. The
// state lives in SQLite's aggregate memory, 8-byte aligned: the total is copied in and out.
struct Total
{
    unsigned char exact[sizeof(Decimal)];
    double binary;
    sqlite3_int64 count;
    bool inBinary;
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
        if (!decimalOf(c, v, d))
            return;
        auto *t = static_cast<Total *>(sqlite3_aggregate_context(c, sizeof(Total)));
        if (!t)
            throw std::bad_alloc();
        if (remove)
            d = negated(d);
        t->real = t->real || sqlite3_value_type(v) == SQLITE_FLOAT;
        t->count += remove ? -1 : 1;
        if (!t->inBinary) {
            // zeroed memory is a total of 0
            if (const auto sum = add(exactOf(*t), d)) {
                std::memcpy(t->exact, static_cast<const void *>(&*sum), sizeof *sum);
                return;
            }
            t->inBinary = true;
            t->binary = exactOf(*t).toDouble();
        }
        t->binary += d.toDouble();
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

template <bool Average>
void totalValue(sqlite3_context *c)
{
    guarded(c, [&] {
        auto *t = static_cast<Total *>(sqlite3_aggregate_context(c, 0));
        if (!t || t->count == 0) {
            sqlite3_result_null(c);
            return;
        }
        if (t->inBinary) {
            resultDouble(c, Average ? t->binary / double(t->count) : t->binary);
            return;
        }
        const Decimal total = exactOf(*t);
        if (!Average)
            return resultDecimal(c, total, false, !t->real);
        if (const auto mean = divide(total, Decimal::ofInteger(t->count)))
            return resultDecimal(c, *mean, false, false);
        resultDouble(c, total.toDouble() / double(t->count));
    });
}

} // namespace

void add(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Add); }
void sumOfTerms(sqlite3_context *c, int n, sqlite3_value **v) { sumOf(c, n, v); }
void subtract(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Subtract); }
void multiply(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Multiply); }
void divide(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Divide); }

bool registerTotals(sqlite3 *db, void *userData, void (*destroy)(void *))
{
    return sqlite3_create_window_function(db, "ora_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, userData, sumStep,
                                          totalValue<false>, totalValue<false>, sumInverse, destroy)
           == SQLITE_OK;
}

bool registerAverage(sqlite3 *db, void *userData, void (*destroy)(void *))
{
    return sqlite3_create_window_function(db, "ora_avg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, userData, sumStep,
                                          totalValue<true>, totalValue<true>, sumInverse, destroy)
           == SQLITE_OK;
}

} // namespace korax::server::sqlite::fn
