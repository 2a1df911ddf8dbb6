#pragma once

// Number models that are one element alone: RN (Roman numerals), X (hexadecimal, after 0s),
// TM / TM9 (the number's shortest text), TME (scientific with the digits it has); and the
// scientific notation EEEE writes.

#include "decimal.h"

#include <string>
#include <string_view>

namespace korax::server::sqlite {

// A magnitude in scientific notation: one digit, `decimals` after '.', and the exponent of at
// least two digits ("1.2E+02"); decimals < 0: as many as the value has (TME).
std::string scientificDigits(const Decimal &magnitude, int decimals);

// Is the model (FM removed) one of these forms?
bool isNumberForm(std::string_view model);

// Writes the value as `model` (FM removed, `fill` its presence) asks when the model is one of
// these forms; false when it is none. `shortest` is the number's text as TO_CHAR writes it
// without a model.
bool writeNumberForm(std::string_view model, bool fill, const Decimal &value, std::string_view shortest,
                     std::string &out);

} // namespace korax::server::sqlite
