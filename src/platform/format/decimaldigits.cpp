#include "decimaldigits.h"

#include <charconv>
#include <cmath>

namespace korax::format {

DecimalDigits DecimalDigits::of(double value)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0.0 || !std::isfinite(value))
        return d;
    const double magnitude = std::fabs(value);
    // A whole number below 2^53 is its own shortest form (its neighbours are at most one
    // apart), and its integer digits are far cheaper to find: box numbers, counts.
    if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude));
        d.pointPos = int(res.ptr - buf);
        d.digits.assign(buf, size_t(d.pointPos));
        while (d.digits.back() == '0') // the leading digit is not zero
            d.digits.pop_back();
        return d;
    }
    // "d.ddde[+-]x": read in place, as reports turn thousands of values into text.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const char *e = buf;
    while (*e != 'e')
        ++e;
    for (const char *c = buf; c != e; ++c) {
        if (*c != '.')
            d.digits += *c;
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

void DecimalDigits::roundToSignificant(int count)
{
    roundToDecimals(count - pointPos);
}

void DecimalDigits::roundToDecimals(int decimals)
{
    const long keep = long(pointPos) + decimals;
    if (keep >= long(digits.size()))
        return;
    if (keep < 0) {
        digits.clear();
        pointPos = 0;
        return;
    }
    const bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
        while (!digits.empty() && digits.back() == '9')
            digits.pop_back();
        if (digits.empty()) {
            // All kept digits were nines: the carry makes a new leading one.
            digits.push_back('1');
            pointPos += 1;
        } else {
            digits.back() += 1;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        pointPos = 0;
}

std::string DecimalDigits::integerDigits() const
{
    std::string out;
    for (int i = 0; i < pointPos; ++i)
        out += size_t(i) < digits.size() ? digits[size_t(i)] : '0';
    return out;
}

std::string DecimalDigits::fractionDigits(int count) const
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        const long idx = long(pointPos) + i;
        out += idx >= 0 && size_t(idx) < digits.size() ? digits[size_t(idx)] : '0';
    }
    return out;
}

} // namespace korax::format
