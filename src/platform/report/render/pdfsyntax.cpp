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
    int64_t thousandths = std::llround(value * 1000.0);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    appendInteger(out, thousandths / 1000);
    int fraction = int(thousandths % 1000);
    if (fraction == 0)
        return;
    char digits[4] = {'.'};
    int n = 1;
    for (int scale = 100; fraction; scale /= 10) {
        digits[n++] = char('0' + fraction / scale);
        fraction %= scale;
    }
    out.append(digits, size_t(n));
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
