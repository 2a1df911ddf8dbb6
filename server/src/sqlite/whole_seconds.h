#pragma once

#include <cmath>

namespace korax::server::sqlite {

// Oracle's DATE holds whole seconds: a day count rounded to the nearest second. Applying it
// twice gives the same number, so a value written rounded compares equal to one worked out.
inline double wholeSeconds(double days)
{
    return std::round(days * 86400.0) / 86400.0;
}

} // namespace korax::server::sqlite
