#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace korax::report::pdf {

// Numbers as PDF writes them: a '.' decimal point whatever the locale, at most three
// decimals, no trailing zeros.
void appendNumber(std::string &out, double value);
void appendInteger(std::string &out, int64_t value);
// Four hex digits of a two-byte code.
void appendHex4(std::string &out, uint32_t code);
// A text string for the document information: UTF-16BE with its byte order mark, in hex.
std::string textString(const QString &text);

} // namespace korax::report::pdf
