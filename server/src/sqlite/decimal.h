#pragma once

// Oracle's NUMBER arithmetic over the values SQLite stores: each operand is read as the
// shortest decimal its double reads back from (the value a NUMBER(p,s) of up to 15 digits
// was written as), or as the exact value a statement carries (exact_value.h), and the
// operation is done in decimal with a coefficient of 38 digits, as Oracle's NUMBER keeps
// them. 0.1 + 0.2 is then 0.3, sums of weights have no binary noise, and a literal or
// result of more digits than a double holds keeps them all within the statement.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korax::server::sqlite {

struct Decimal
{
    __int128 coefficient = 0;
    int exponent = 0;  // value = coefficient * 10^exponent

    static Decimal ofInteger(std::int64_t v) { return {v, 0}; }
    // The shortest decimal that reads back as v (finite).
    static Decimal ofDouble(double v);

    double toDouble() const;
    // The integer, when the value is a whole number within 64 bits.
    std::optional<std::int64_t> toInteger() const;
    bool isZero() const { return coefficient == 0; }
    // The same value without trailing zeros in the coefficient: one form for each value.
    Decimal normalized() const;
    // Does the double nearest to it read back as this value?
    bool fitsDouble() const;
};

// NUMBER's range: below 1.0e126 in magnitude. nullopt: past it (ORA-01426). A result
// rounds to 38 significant digits; one below 1.0e-130 is 0.
std::optional<Decimal> add(const Decimal &a, const Decimal &b);
std::optional<Decimal> multiply(const Decimal &a, const Decimal &b);
// b is not zero; the quotient rounded to 38 significant digits.
std::optional<Decimal> divide(const Decimal &a, const Decimal &b);
// The value within NUMBER's range as above, or nullopt.
std::optional<Decimal> inRange(const Decimal &a);
// ROUND (half away from zero) or TRUNC to `digits` decimals (negative: to tens, hundreds...).
Decimal roundTo(const Decimal &a, int digits, bool truncate);
Decimal negated(const Decimal &a);
// -1, 0 or 1 as a is below, equal to or above b.
int compare(const Decimal &a, const Decimal &b);

// Decimal text with '.' as the decimal character and an optional exponent ("-12.5e3");
// rounded to 38 significant digits. nullopt: not such a text, or past NUMBER's range.
std::optional<Decimal> parseDecimal(std::string_view text);

// Oracle's text of a number: no exponent, no trailing zeros, no zero before the decimal
// character (.5), "-" for negatives.
void appendDecimal(const Decimal &d, char decimal, std::string &out);
// The magnitude's digits with exactly `decimals` digits after '.' (none and no '.' when 0),
// a whole part of at least "0": 12.5 with 2 is "12.50". The value has at most that many
// decimals (roundTo).
std::string fixedDigits(const Decimal &d, int decimals);

} // namespace korax::server::sqlite
