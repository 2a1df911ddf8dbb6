#include "pdfsyntax.h"

#include <algorithm>
#include <cmath>

namespace korax::report::pdf {

void appendInteger(std::string &out, int64_t value)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    uint64_t v = negative ? 0 - uint64_t(value) : uint64_t(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        digits[n++] = '-';
    std::reverse(digits, digits + n);
    out.append(digits, size_t(n));
}

void appendNumber(std::string &out, double value)
{
    // Every coordinate of every page goes through here: the text is made right to left in
    // one buffer and appended once.
    const int64_t thousandths = std::llround(value * 1000.0);
    const bool negative = thousandths < 0;
    uint64_t whole = negative ? 0 - uint64_t(thousandths) : uint64_t(thousandths);
    const unsigned fraction = unsigned(whole % 1000);
    whole /= 1000;
    char text[32];
    char *const end = text + sizeof text;
    char *at = end;
    if (fraction != 0) {
        char decimals[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
        int count = 3;
        while (decimals[count - 1] == '0')
            --count;
        at -= count;
        std::copy(decimals, decimals + count, at);
        *--at = '.';
    }
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative)
        *--at = '-';
    out.append(at, size_t(end - at));
}

void appendHex4(std::string &out, uint32_t code)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const char digits[4] = {hex[(code >> 12) & 15], hex[(code >> 8) & 15], hex[(code >> 4) & 15], hex[code & 15]};
    out.append(digits, 4);
}

std::string textString(const QString &text)
{
    std::string out = "<FEFF";
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

} // namespace korax::report::pdf
