#include "oracle_text.h"

#include "decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korax::server::sqlite {

void appendOracleInteger(long long value, std::string &out)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void appendOracleNumber(double value, std::string &out, char decimal)
{
    if (std::isnan(value) || std::isinf(value)) {
        out += std::isnan(value) ? "NaN" : (value > 0 ? "~" : "-~");
        return;
    }
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        appendOracleInteger(static_cast<long long>(value), out);
        return;
    }
    // The decimal the double stands for (decimal.h): its shortest text that reads back
    // as the same double.
    appendDecimal(Decimal::ofDouble(value), decimal, out);
}

void upperInPlace(char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') {
            s[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < n) {
            const unsigned char d = static_cast<unsigned char>(s[i + 1]);
            // U+00E0..U+00FE except U+00F7 (division sign)
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7)
                s[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
}

void lowerInPlace(char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < n) {
            const unsigned char d = static_cast<unsigned char>(s[i + 1]);
            // U+00C0..U+00DE except U+00D7 (multiplication sign)
            if (d >= 0x80 && d <= 0x9E && d != 0x97)
                s[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
}

size_t utf8Length(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

size_t utf8Offset(std::string_view s, size_t chars)
{
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --chars;
    }
    return i;
}

unsigned utf8Next(std::string_view s, size_t &i)
{
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = c & (0x3F >> extra);
    while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

bool likeMatch(std::string_view pattern, std::string_view text, unsigned escape, bool *badEscape)
{
    // Iterative matching with one backtrack point (the last %): linear in practice.
    size_t p = 0, t = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            size_t q = p;
            unsigned pc = utf8Next(pattern, q);
            bool literal = false;
            if (escape && pc == escape) {
                if (q >= pattern.size()) {
                    *badEscape = true;
                    return false;
                }
                pc = utf8Next(pattern, q);
                if (pc != '%' && pc != '_' && pc != escape) {
                    *badEscape = true;
                    return false;
                }
                literal = true;
            }
            if (!literal && pc == '%') {
                starP = q;
                starT = t;
                p = q;
                continue;
            }
            size_t u = t;
            const unsigned tc = utf8Next(text, u);
            if ((!literal && pc == '_') || pc == tc) {
                p = q;
                t = u;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP;
        utf8Next(text, starT);
        t = starT;
    }
    while (p < pattern.size()) {
        size_t q = p;
        if (utf8Next(pattern, q) != '%')
            return false;
        p = q;
    }
    return true;
}

} // namespace korax::server::sqlite
