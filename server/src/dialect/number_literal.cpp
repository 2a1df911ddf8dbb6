/*
 * Measures a decimal literal by walking its characters, without converting it to a number, so the
 * answer carries no rounding or overflow of its own. One scan splits the text into whole part,
 * fraction and exponent and reduces them to a count of significant digits and a power of ten. Both
 * public functions run that scan afresh and then apply their own limit: one weighs digit count
 * against integer form, the other looks at magnitude alone. No state is kept between calls.
 */
#include "number_literal.h"

#include <algorithm>
#include <string>

namespace korax::server::dialect {

namespace {

// What the scan leaves for the two tests. A value of zero keeps significant and leading at 0, so
// leading means nothing until significant has been checked.
struct Digits
{
    // Zeros between other digits count: 1002 has four significant digits, while 1000 and 0.001
    // have one each.
    int significant = 0;     // without leading and trailing zeros
    // Examples: 120.5 gives 2, 0.012 gives -2, and 1.5e10 gives 10.
    long long leading = 0;   // 10^leading <= value < 10^(leading + 1), when significant > 0
    bool whole = true;       // no point, no exponent
    // A view into the caller's text, not a copy, so it is valid only while that text lives. It is
    // empty for 0 and for .5.
    std::string_view wholePart;  // its digits, leading zeros left out
};

// Expects unsigned text starting with a digit or a point. Scanning stops at the first character
// that does not fit, without reporting it, so a leading minus sign would end it at once and read
// as zero.
Digits digitsOf(std::string_view t)
{
    Digits d;
    std::size_t i = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    std::string_view whole = t.substr(0, i);
    std::string_view fraction;
    // The point alone clears whole, even with nothing or only zeros after it: 5. and 5.0 are not
    // whole here.
    if (i < t.size() && t[i] == '.') {
        d.whole = false;
        const std::size_t from = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        fraction = t.substr(from, i - from);
    }
    // Must come before the length is used: 007 would otherwise seem to have three whole digits and
    // a leading power of 2 instead of 0.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    d.wholePart = whole;
    // Joined so that significant digits are counted straight across the point: 120.50 becomes
    // 12050, whose first and last nonzero digits span four places.
    std::string digits = std::string(whole) + std::string(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    // Nothing but zeros, or no digits at all. Returning here also skips the exponent, so 0e200
    // stays zero however large its exponent, and the searches below are sure to find a nonzero
    // digit.
    if (first == std::string::npos)
        return d;
    d.significant = int(digits.find_last_not_of('0') - first + 1);
    // With whole digits left, the power is their count less one: 120 gives 2. Otherwise it comes
    // from the zeros after the point: .012 has one, giving -1 - 1 = -2. The early return above
    // guarantees that the fraction then holds a nonzero digit.
    d.leading = !whole.empty() ? (long long)whole.size() - 1 : -(long long)fraction.find_first_not_of('0') - 1;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // An exponent rules out the integer reading even when the value is whole, as in 1e3.
        d.whole = false;
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            negative = t[i++] == '-';
        long long x = 0;
        // The cap is applied at each digit, so an exponent of any length cannot overflow x. The
        // loop still runs to the last digit, with x held at 1000000, far past the limit of 126
        // tested below.
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
            x = std::min(x * 10 + (t[i] - '0'), 1000000LL);
        d.leading += negative ? -x : x;
    }
    return d;
}

} // namespace

// Trailing zeros cost nothing: 1 followed by thirty zeros has one significant digit and passes as
// fitting.
bool outrunsDouble(std::string_view literal)
{
    const Digits d = digitsOf(literal);
    // This comes first because a short literal fits whatever its form; only longer ones need the
    // integer test.
    if (d.significant <= 15)
        return false;
    // an engine reads a whole literal up to 2^63 - 1 as an integer
    const bool integer = d.whole
                         && (d.wholePart.size() < 19
                             || (d.wholePart.size() == 19 && d.wholePart <= std::string_view("9223372036854775807")));
    // Leading zeros are already gone, so fewer than 19 digits always fit, and two strings of
    // exactly 19 digits compare as text in numeric order. 9223372036854775807 therefore gives
    // false, while 9223372036854775808 gives true, as does 1234567890123456.5, which has a point.
    return !integer;
}

// Only the upper end is tested: a literal too small for NUMBER, such as 1e-200, gives false.
bool pastNumberRange(std::string_view literal)
{
    const Digits d = digitsOf(literal);
    // Leading already includes the exponent, so the spelling does not matter: 1e126 and 0.001e129
    // both reach 126 and give true, while 9.99e125 stays at 125. The check on significant keeps
    // zero out.
    return d.significant > 0 && d.leading >= 126;
}

} // namespace korax::server::dialect
