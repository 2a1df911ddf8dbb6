#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korax::server {

// Locale-independent number text (a Qt application sets the C locale from the environment).
std::string formatNumber(double value);
std::optional<double> parseNumber(std::string_view text); // whole text, blanks trimmed

} // namespace korax::server
