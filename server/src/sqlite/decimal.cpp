#include "decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace korax::server::sqlite {

namespace {

using Int = __int128;

constexpr int kMaxDigits = 38;

constexpr Int power10(int n)
{
    Int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

struct Powers
{
    Int value[kMaxDigits + 1];
    constexpr Powers() : value()
    {
        for (int i = 0; i <= kMaxDigits; ++i)
            value[i] = power10(i);
    }
};
constexpr Powers kPowers;
constexpr Int kLimit = power10(kMaxDigits);  // coefficients stay below it

constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kTwo53 = 9007199254740992.0;

Int magnitude(Int v)
{
    return v < 0 ? -v : v;
}

int digitCount(Int v)
{
    v = magnitude(v);
    int n = 1;
    while (n <= kMaxDigits && v >= kPowers.value[n])
        ++n;
    return n;
}

// c * 10^n, nullopt past the limit.
std::optional<Int> scaled(Int c, int n)
{
    if (c == 0)
        return Int(0);
    if (n > kMaxDigits || magnitude(c) >= kLimit / kPowers.value[n])
        return std::nullopt;
    return c * kPowers.value[n];
}

std::string digitsOf(Int v)
{
    v = magnitude(v);
    char buf[48];
    int n = 0;
    do {
        buf[n++] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    std::string s(std::size_t(n), '0');
    for (int i = 0; i < n; ++i)
        s[std::size_t(i)] = buf[n - 1 - i];
    return s;
}

} // namespace

Decimal Decimal::ofDouble(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < kTwo53)
        return {Int(static_cast<std::int64_t>(v)), 0};
    // Most of the plant's values have a few decimals: found without writing the digits.
    for (int k = 1; k <= 6; ++k) {
        const double r = std::nearbyint(v * kExact[k]);
        if (std::fabs(r) < 1e15 && r / kExact[k] == v)
            return {Int(static_cast<std::int64_t>(r)), -k};
    }
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    Decimal d;
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    int fraction = 0;
    bool point = false;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        d.coefficient = d.coefficient * 10 + (*p - '0');
        if (point)
            ++fraction;
    }
    int exponent = 0;
    if (p < written.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    d.exponent = exponent - fraction;
    if (negative)
        d.coefficient = -d.coefficient;
    return d;
}

double Decimal::toDouble() const
{
    const Int m = magnitude(coefficient);
    if (m < Int(kTwo53)) {
        const double c = double(static_cast<std::int64_t>(coefficient));
        // one correctly rounded operation on exact values
        if (exponent == 0)
            return c;
        if (exponent < 0 && exponent >= -22)
            return c / kExact[-exponent];
        if (exponent > 0 && exponent <= 22)
            return c * kExact[exponent];
    }
    std::string text = coefficient < 0 ? "-" : "";
    text += digitsOf(coefficient) + "e" + std::to_string(exponent);
    double d = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc::result_out_of_range)
        return exponent < 0 ? 0.0 : (coefficient < 0 ? -HUGE_VAL : HUGE_VAL);
    return d;
}

std::optional<std::int64_t> Decimal::toInteger() const
{
    Int c = coefficient;
    int e = exponent;
    for (; e < 0; ++e) {
        if (c % 10 != 0)
            return std::nullopt;
        c /= 10;
    }
    if (e > 18)
        return std::nullopt;
    const auto s = scaled(c, e);
    if (!s || magnitude(*s) >= Int(kTwo53))
        return std::nullopt;
    return static_cast<std::int64_t>(*s);
}

std::optional<Decimal> add(const Decimal &a, const Decimal &b)
{
    if (a.coefficient == 0)
        return b;
    if (b.coefficient == 0)
        return a;
    const int e = std::min(a.exponent, b.exponent);
    const auto ca = scaled(a.coefficient, a.exponent - e);
    const auto cb = scaled(b.coefficient, b.exponent - e);
    if (!ca || !cb)
        return std::nullopt;
    const Int sum = *ca + *cb;
    if (magnitude(sum) >= kLimit)
        return std::nullopt;
    return Decimal{sum, e};
}

std::optional<Decimal> multiply(const Decimal &a, const Decimal &b)
{
    Int product = 0;
    if (__builtin_mul_overflow(a.coefficient, b.coefficient, &product) || magnitude(product) >= kLimit)
        return std::nullopt;
    return Decimal{product, a.exponent + b.exponent};
}

std::optional<Decimal> divide(const Decimal &a, const Decimal &b)
{
    if (a.coefficient == 0)
        return Decimal{};
    if (digitCount(a.coefficient) > kMaxDigits - 2)
        return std::nullopt;
    const int k = kMaxDigits - 1 - digitCount(a.coefficient);
    const Int n = magnitude(a.coefficient) * kPowers.value[k];
    const Int d = magnitude(b.coefficient);
    Int q = n / d;
    int e = a.exponent - k - b.exponent;
    if (n % d != 0) {
        q = q * 10 + 1;  // below the digits that count, it only says "more than this"
        --e;
    }
    if ((a.coefficient < 0) != (b.coefficient < 0))
        q = -q;
    return Decimal{q, e};
}

Decimal roundTo(const Decimal &a, int digits, bool truncate)
{
    if (-a.exponent <= digits)
        return a;
    const long long drop = -(long long)a.exponent - digits;
    if (drop > kMaxDigits)
        return Decimal{0, 0};
    const Int unit = kPowers.value[drop];
    Int q = a.coefficient / unit;
    const Int r = magnitude(a.coefficient % unit);
    if (!truncate && r >= unit / 2)
        q += a.coefficient < 0 ? -1 : 1;
    return Decimal{q, -digits};
}

Decimal negated(const Decimal &a)
{
    return Decimal{-a.coefficient, a.exponent};
}

void appendDecimal(const Decimal &d, char decimal, std::string &out)
{
    Int c = d.coefficient;
    int e = d.exponent;
    if (c == 0) {
        out += '0';
        return;
    }
    while (c % 10 == 0) {
        c /= 10;
        ++e;
    }
    if (c < 0)
        out += '-';
    const std::string digits = digitsOf(c);
    if (e >= 0) {
        out += digits;
        out.append(std::size_t(e), '0');
        return;
    }
    const long long point = (long long)digits.size() + e;  // digits before the decimal character
    if (point <= 0) {
        out += decimal;
        out.append(std::size_t(-point), '0');
        out += digits;
    } else {
        out.append(digits, 0, std::size_t(point));
        out += decimal;
        out.append(digits, std::size_t(point), std::string::npos);
    }
}

} // namespace korax::server::sqlite
