#pragma once

// What a number literal's text says about its value, before any engine reads it.

#include <string_view>

namespace korax::server::dialect {

// More significant digits than a double keeps (15), and not a whole number an engine
// reads exactly as a 64-bit integer.
bool outrunsDouble(std::string_view literal);
// Beyond NUMBER's range, 1.0e126 or more in magnitude (ORA-01426).
bool pastNumberRange(std::string_view literal);

} // namespace korax::server::dialect
