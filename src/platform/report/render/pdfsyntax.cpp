#include "pdfsyntax.h"

#include <cmath>

namespace korax::report::pdf {

void appendInteger(std::string &out, int64_t value)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    uint64_t v = negative ? uint64_t(-value) : uint64_t(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        out += '-';
    while (n)
        out += digits[--n];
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
    out += '.';
    int scale = 100;
    while (fraction) {
        out += char('0' + fraction / scale);
        fraction %= scale;
        scale /= 10;
    }
}

void appendHex4(std::string &out, uint32_t code)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += hex[(code >> 12) & 15];
    out += hex[(code >> 8) & 15];
    out += hex[(code >> 4) & 15];
    out += hex[code & 15];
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
