#pragma once

#include <string>

namespace korax::format {

// A double as its shortest round-trip decimal digits: value = 0.d1d2d3... x 10^pointPos.
// Rounding works on these digits, so 2.675 rounds as the 2.675 the user sees.
struct DecimalDigits
{
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int pointPos = 0;   // count of integer digits (may be negative or zero)

    static DecimalDigits of(double value);

    bool isZero() const { return digits.empty(); }
    // Half away from zero, keeping that many digits after the point.
    void roundToDecimals(int decimals);
    // Half away from zero, keeping that many significant digits.
    void roundToSignificant(int count);
    // Integer digits without leading zeros ("" below one).
    std::string integerDigits() const;
    // Exactly that many digits after the point.
    std::string fractionDigits(int count) const;
};

} // namespace korax::format
