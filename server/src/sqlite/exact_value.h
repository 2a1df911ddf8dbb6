#pragma once

// A number of more digits than a double keeps (a literal, a sum, a quotient) travels between
// the server's functions within a statement as a BLOB of this form, so that no digit is lost
// on the way; the statement gives the client the double nearest to it. Only such values take
// this form, and each value one form only (its coefficient without trailing zeros), so that
// equal numbers stay equal values for SQLite: = , IN, GROUP BY and DISTINCT need nothing
// more. Ordering comparisons of them go through ora_cmp.

#include "decimal.h"

#include <cstring>

namespace korax::server::sqlite {

constexpr int kExactBytes = 2 + 16 + 4;
constexpr unsigned char kExactMark[2] = {0xD5, 0x4E};

inline bool decodeExact(const void *data, int bytes, Decimal &out)
{
    if (bytes != kExactBytes || !data)
        return false;
    const auto *p = static_cast<const unsigned char *>(data);
    if (p[0] != kExactMark[0] || p[1] != kExactMark[1])
        return false;
    std::memcpy(&out.coefficient, p + 2, 16);
    std::memcpy(&out.exponent, p + 18, 4);
    return true;
}

// d as normalized() gives it.
inline void encodeExact(const Decimal &d, unsigned char (&out)[kExactBytes])
{
    out[0] = kExactMark[0];
    out[1] = kExactMark[1];
    std::memcpy(out + 2, &d.coefficient, 16);
    std::memcpy(out + 18, &d.exponent, 4);
}

} // namespace korax::server::sqlite
