#include "decimal.h"

#include <charconv>
#include <cmath>
#include <algorithm>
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

Decimal Decimal::normalized() const
{
    if (coefficient == 0)
        return Decimal{};
    Decimal d = *this;
    while (d.coefficient % 10 == 0) {
        d.coefficient /= 10;
        ++d.exponent;
    }
    return d;
}

bool Decimal::fitsDouble() const
{
    const Int m = magnitude(coefficient);
    // up to 15 significant digits every double reads back as the decimal it was made from
    if (m < kPowers.value[15] && exponent >= -300 && exponent <= 290)
        return true;
    const double d = toDouble();
    if (!std::isfinite(d))
        return false;
    const Decimal back = ofDouble(d).normalized();
    const Decimal self = normalized();
    return back.coefficient == self.coefficient && back.exponent == self.exponent;
}

namespace {

// |c| * 10^e rounded half away from zero to at most `digits` significant digits.
Decimal rounded(Int c, long long e, int digits = kMaxDigits)
{
    const bool negative = c < 0;
    Int m = magnitude(c);
    const int n = digitCount(m);
    if (n > digits) {
        const int drop = n - digits;
        const Int unit = kPowers.value[drop];
        const Int r = m % unit;
        m /= unit;
        e += drop;
        if (r >= unit / 2)
            ++m;
        if (m >= kPowers.value[digits]) {
            m /= 10;
            ++e;
        }
    }
    return Decimal{negative ? -m : m, int(std::clamp(e, -100000LL, 100000LL))};
}

// A product past 128 bits, from its base-10^19 digits, rounded to 38 digits.
Decimal roundedProduct(unsigned __int128 a, unsigned __int128 b, long long e, bool negative)
{
    using U = unsigned __int128;
    const U base = U(kPowers.value[19]);
    const U a1 = a / base, a0 = a % base, b1 = b / base, b0 = b % base;
    const U p0 = a0 * b0, p1 = a0 * b1 + a1 * b0, p2 = a1 * b1;
    U limb[4];
    limb[0] = p0 % base;
    U t = p1 + p0 / base;
    limb[1] = t % base;
    t = p2 + t / base;
    limb[2] = t % base;
    limb[3] = t / base;
    std::string digits;
    for (int i = 3; i >= 0; --i) {
        std::string part = digitsOf(Int(limb[i]));
        if (!digits.empty())
            part.insert(0, 19 - part.size(), '0');
        if (!digits.empty() || limb[i] != 0)
            digits += part;
    }
    const std::size_t keep = std::min<std::size_t>(digits.size(), kMaxDigits);
    Int m = 0;
    for (std::size_t i = 0; i < keep; ++i)
        m = m * 10 + (digits[i] - '0');
    if (keep < digits.size() && digits[keep] >= '5')
        ++m;
    return rounded(negative ? -m : m, e + (long long)(digits.size() - keep));
}

// Far from the ends of NUMBER's range and within 38 digits: nothing to round or check.
bool plainlyInRange(Int c, long long e)
{
    return e >= -90 && e <= 80 && magnitude(c) < kPowers.value[kMaxDigits - 1];
}

} // namespace

std::optional<Decimal> inRange(const Decimal &a)
{
    if (plainlyInRange(a.coefficient, a.exponent) || a.coefficient == 0)
        return a.coefficient == 0 ? Decimal{} : a;
    const Decimal d = rounded(a.coefficient, a.exponent);
    const long long leading = (long long)digitCount(d.coefficient) + d.exponent - 1;  // 10^leading <= |d|
    if (leading >= 126)
        return std::nullopt;
    if (leading < -130)
        return Decimal{};
    return d;
}

std::optional<Decimal> add(const Decimal &a, const Decimal &b)
{
    if (a.coefficient == 0)
        return inRange(b);
    if (b.coefficient == 0)
        return inRange(a);
    const int e = std::min(a.exponent, b.exponent);
    const auto ca = scaled(a.coefficient, a.exponent - e);
    const auto cb = scaled(b.coefficient, b.exponent - e);
    if (ca && cb) {
        Int sum = 0;
        if (!__builtin_add_overflow(*ca, *cb, &sum))
            return plainlyInRange(sum, e) ? Decimal{sum, e} : inRange(rounded(sum, e));
    }
    // The one of the larger exponent is the larger in magnitude: it keeps its place to 38
    // digits (37 when the sum would pass 128 bits), the other is rounded to the same last
    // place, and their sum to 38 digits.
    const Decimal &big = a.exponent > b.exponent ? a : b;
    const Decimal &small = a.exponent > b.exponent ? b : a;
    for (int digits = kMaxDigits; digits >= kMaxDigits - 1; --digits) {
        const Decimal high = rounded(big.coefficient, big.exponent, digits);
        const int room = digits - digitCount(high.coefficient);
        const int last = high.exponent - room;
        const Decimal low = roundTo(small, -last, false);
        const auto shifted = scaled(high.coefficient, room);
        const auto lowAt = scaled(low.coefficient, low.exponent - last);
        if (!shifted || !lowAt)
            return inRange(high);
        Int sum = 0;
        if (!__builtin_add_overflow(*shifted, *lowAt, &sum))
            return inRange(rounded(sum, last));
    }
    return std::nullopt;
}

std::optional<Decimal> multiply(const Decimal &a, const Decimal &b)
{
    if (a.coefficient == 0 || b.coefficient == 0)
        return Decimal{};
    const long long e = (long long)a.exponent + b.exponent;
    if (e > 400 || e < -400 - 2 * kMaxDigits)
        return e > 0 ? std::nullopt : std::optional<Decimal>(Decimal{});
    Int product = 0;
    if (!__builtin_mul_overflow(a.coefficient, b.coefficient, &product))
        return plainlyInRange(product, e) ? Decimal{product, int(e)} : inRange(rounded(product, e));
    const bool negative = (a.coefficient < 0) != (b.coefficient < 0);
    return inRange(roundedProduct((unsigned __int128)magnitude(a.coefficient),
                                  (unsigned __int128)magnitude(b.coefficient), e, negative));
}

std::optional<Decimal> divide(const Decimal &a, const Decimal &b)
{
    if (a.coefficient == 0)
        return Decimal{};
    // a divisor of 36 digits at most, so that a remainder times 10 stays below 10^37
    const Decimal d = rounded(b.coefficient, b.exponent, kMaxDigits - 2);
    const Int divisor = magnitude(d.coefficient);
    const int room = kMaxDigits - 1 - digitCount(divisor);  // >= 1
    Int r = magnitude(a.coefficient);
    long long e = (long long)a.exponent - d.exponent;
    Int q = r / divisor;
    r %= divisor;
    // q may be as long as the dividend: 38 digits at most
    auto significant = [](Int v) { return v == 0 ? 0 : digitCount(v); };
    while (r != 0 && significant(q) < kMaxDigits) {
        const int step = std::min(room, kMaxDigits - significant(q));
        r *= kPowers.value[step];
        q = q * kPowers.value[step] + r / divisor;
        r %= divisor;
        e -= step;
    }
    if (r != 0 && r * 2 >= divisor)
        ++q;
    if ((a.coefficient < 0) != (b.coefficient < 0))
        q = -q;
    return inRange(rounded(q, e));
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

int compare(const Decimal &a, const Decimal &b)
{
    const int sa = a.coefficient < 0 ? -1 : a.coefficient > 0 ? 1 : 0;
    const int sb = b.coefficient < 0 ? -1 : b.coefficient > 0 ? 1 : 0;
    if (sa != sb || sa == 0)
        return sa < sb ? -1 : sa > sb ? 1 : 0;
    const Decimal x = a.normalized(), y = b.normalized();
    const long long lx = (long long)digitCount(x.coefficient) + x.exponent;
    const long long ly = (long long)digitCount(y.coefficient) + y.exponent;
    int magnitudeOrder = 0;
    if (lx != ly) {
        magnitudeOrder = lx < ly ? -1 : 1;
    } else {
        // the same leading place: the one of the larger exponent has fewer digits and scales
        const int e = std::min(x.exponent, y.exponent);
        const Int mx = magnitude(x.coefficient) * kPowers.value[x.exponent - e];
        const Int my = magnitude(y.coefficient) * kPowers.value[y.exponent - e];
        magnitudeOrder = mx < my ? -1 : mx > my ? 1 : 0;
    }
    return sa * magnitudeOrder;
}

std::optional<Decimal> parseDecimal(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    Int c = 0;
    long long e = 0;
    bool digits = false, point = false;
    int kept = 0;
    bool roundUp = false, decided = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '.' && !point) {
            point = true;
            continue;
        }
        if (ch < '0' || ch > '9')
            break;
        digits = true;
        const int digit = ch - '0';
        if (c == 0 && digit == 0) {
            if (point)
                --e;
            continue;
        }
        if (kept < kMaxDigits) {
            c = c * 10 + digit;
            ++kept;
            if (point)
                --e;
        } else {
            // past 38 digits: the first one left out rounds, the rest only count places
            if (!decided) {
                roundUp = digit >= 5;
                decided = true;
            }
            if (!point)
                ++e;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        if (i == text.size())
            return std::nullopt;
        long long x = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            x = std::min(x * 10 + (text[i] - '0'), 1000000LL);
        e += expNegative ? -x : x;
    }
    if (i != text.size())
        return std::nullopt;
    if (roundUp)
        ++c;
    if (c == 0)
        return Decimal{};
    if (e > 100000 || e < -100000)
        return e > 0 ? std::nullopt : std::optional<Decimal>(Decimal{});
    return inRange(rounded(negative ? -c : c, e));
}

std::string fixedDigits(const Decimal &d, int decimals)
{
    std::string digits = digitsOf(d.coefficient);
    // the coefficient's digits placed at `decimals` decimals
    const long long shift = (long long)d.exponent + decimals;  // zeros after the digits
    if (d.coefficient == 0)
        digits = "0";
    else if (shift > 0)
        digits.append(std::size_t(shift), '0');
    else if (shift < 0)
        digits.resize(std::size_t(std::max(0LL, (long long)digits.size() + shift)));  // beyond `decimals`: cut
    if (digits.empty())
        digits = "0";
    if ((long long)digits.size() <= decimals)
        digits.insert(0, std::size_t(decimals - (long long)digits.size() + 1), '0');
    if (decimals > 0)
        digits.insert(digits.size() - std::size_t(decimals), 1, '.');
    return digits;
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
