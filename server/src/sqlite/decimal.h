#pragma once

// Oracle's NUMBER arithmetic over the values SQLite stores: each operand is read as the
// shortest decimal its double reads back from (the value a NUMBER(p,s) of up to 15 digits
// was written as), the operation is exact in decimal, and the result goes back as the
// double nearest to it. 0.1 + 0.2 is then the double of 0.3, and sums of weights have no
// binary noise. A coefficient of 38 digits holds every sum of the plant's values; an
// operation past it is done in binary instead, as close as a double gets.

#include <cstdint>
#include <optional>
#include <string>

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
};

// nullopt: past 38 digits.
std::optional<Decimal> add(const Decimal &a, const Decimal &b);
std::optional<Decimal> multiply(const Decimal &a, const Decimal &b);
// b is not zero; the quotient to 38 significant digits, its last one marking a remainder
// (the double nearest to it is then the double nearest to the exact quotient).
std::optional<Decimal> divide(const Decimal &a, const Decimal &b);
// ROUND (half away from zero) or TRUNC to `digits` decimals (negative: to tens, hundreds...).
Decimal roundTo(const Decimal &a, int digits, bool truncate);
Decimal negated(const Decimal &a);

// Oracle's text of a number: no exponent, no trailing zeros, no zero before the decimal
// character (.5), "-" for negatives.
void appendDecimal(const Decimal &d, char decimal, std::string &out);

} // namespace korax::server::sqlite
