#include "decimaldigits.h"

#include <algorithm>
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
    // Doubles tell apart every decimal of at most 15 significant digits, so a value that is
    // such a decimal with up to four places (a count, a weight, a price) has that decimal as
    // its shortest form; its digits are those of an integer, far cheaper to find.
    static constexpr double scales[] = {1, 10, 100, 1000, 10000};
    for (int places = 0; places < 5; ++places) {
        const double scaled = std::round(magnitude * scales[places]);
        if (scaled >= 1e15)
            break;
        if (scaled / scales[places] != magnitude)
            continue;
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(scaled));
        const int length = int(res.ptr - buf);
        d.pointPos = length - places;
        d.digits.assign(buf, size_t(length));
        while (d.digits.back() == '0') // a value that is not zero has a digit that is not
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
    if (pointPos <= 0)
        return {};
    const size_t whole = size_t(pointPos);
    std::string out = digits.substr(0, std::min(whole, digits.size()));
    out.resize(whole, '0');
    return out;
}

std::string DecimalDigits::fractionDigits(int count) const
{
    std::string out;
    if (count <= 0)
        return out;
    // Zeros between the point and the first digit, the digits after the point, zeros to fill.
    const long leadingZeros = std::clamp(-long(pointPos), 0L, long(count));
    out.append(size_t(leadingZeros), '0');
    const size_t first = size_t(std::max(0L, long(pointPos)));
    if (first < digits.size())
        out.append(digits, first, std::min(size_t(count - leadingZeros), digits.size() - first));
    out.resize(size_t(count), '0');
    return out;
}

} // namespace korax::format
