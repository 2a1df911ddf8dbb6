#pragma once

// Values as the dialect's tables print them, alike on every back end.

#include <optional>
#include <string>

namespace korax::server::dialect::test {

// Numbers as Oracle's TO_CHAR writes them: "5", "3.5", ".25", "-.25".
std::string printNumber(double value);
// A day count (30/12/1899 = 0) as "YYYY-MM-DD HH:MI:SS", with ".ffffff" when the
// microseconds are not zero.
std::string printDate(double dayCount);
// A bind written as a DATE literal, "DATE 'YYYY-MM-DD'", as its day count; nullopt for
// any other text.
std::optional<double> boundDate(const std::string &text);

} // namespace korax::server::dialect::test
