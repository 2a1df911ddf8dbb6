// What a table's column receives: the DML emitter wraps each value an INSERT or UPDATE
// writes into a NUMBER(p, s) or a VARCHAR2(n) / CHAR(n) column in one of these.
#include "function_support.h"

namespace korax::server::sqlite::fn {

namespace {

int digitCount(__int128 coefficient)
{
    unsigned __int128 m = coefficient < 0 ? -static_cast<unsigned __int128>(coefficient)
                                          : static_cast<unsigned __int128>(coefficient);
    int n = 0;
    for (; m != 0; m /= 10)
        ++n;
    return n;
}

} // namespace

// ora_stored_number(value, precision, scale): text read in the session's NLS (ORA-01722),
// rounded half away from zero to `scale` decimals; more than precision - scale digits before
// the decimal point is ORA-01438.
void storedNumber(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        const int precision = sqlite3_value_int(argv[1]);
        const int scale = sqlite3_value_int(argv[2]);
        // |coefficient| * 10^exponent < 10^(precision - scale)
        const auto fits = [&](const Decimal &d) {
            return d.isZero() || digitCount(d.coefficient) + d.exponent <= precision - scale;
        };
        // most values written already hold no more decimals than the column: they go in as given
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && scale >= 0) {
            if (!fits(Decimal::ofInteger(sqlite3_value_int64(argv[0]))))
                throw OraFailure{Ora::PrecisionExceeded};
            sqlite3_result_value(c, argv[0]);
            return;
        }
        Decimal d;
        if (!decimalOf(c, argv[0], d)) {
            sqlite3_result_null(c);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && d.exponent >= -scale) {
            if (!fits(d))
                throw OraFailure{Ora::PrecisionExceeded};
            sqlite3_result_value(c, argv[0]);
            return;
        }
        const Decimal rounded = roundTo(d, scale, false);
        if (!fits(rounded))
            throw OraFailure{Ora::PrecisionExceeded};
        resultStored(c, rounded, scale <= 0 || sqlite3_value_type(argv[0]) == SQLITE_INTEGER);
    });
}

// ora_stored_text(value, maximum, column): the value as Oracle's text (a number with the
// session's decimal character) of at most `maximum` characters, else ORA-12899 naming the
// column and both lengths.
void storedText(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view text;
        const bool isText = sqlite3_value_type(argv[0]) == SQLITE_TEXT;
        if (!textOf(argv[0], st.scratch[0], text, isText ? '.' : st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        const size_t actual = utf8Length(text);
        const sqlite3_int64 maximum = sqlite3_value_int64(argv[1]);
        if (static_cast<sqlite3_int64>(actual) > maximum) {
            std::string_view column;
            textOf(argv[2], st.scratch[1], column);
            const Error e = oraError(Ora::ValueTooLarge,
                                     {column, std::to_string(actual), std::to_string(maximum)});
            sqlite3_result_error(c, e.what(), -1);
            return;
        }
        if (isText)
            sqlite3_result_value(c, argv[0]);
        else
            resultText(c, text);
    });
}

} // namespace korax::server::sqlite::fn
