#pragma once

#include "formatsettings.h"

#include <QString>
#include <stdexcept>

namespace korax::format {

// Date-times are day counts from 30/12/1899, the time of day as the fraction.
using DayCount = double;

// A text that is no number or no date. what() is the user's message, e.g.
// "'abc' is not a valid floating point value".
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Delphi-style number patterns: "#,0;-#,0", "#,0.00", "Total:,0"; sections by ';'.
// Rounds half away from zero on the value's shortest decimal form.
QString formatFloat(const QString &pattern, double value,
                    const FormatSettings &settings = formatSettings());
// Patterns "dd/mm/yyyy", "dd/mm/yyyy hh:nn" ("mm" after "hh" is minutes too).
QString formatDateTime(const QString &pattern, DayCount value,
                       const FormatSettings &settings = formatSettings());
// The short date, then the time unless it is midnight.
QString dateTimeToString(DayCount value, const FormatSettings &settings = formatSettings());
// Plain text of a number as the toolkit shows it (no thousands, shortest form).
QString floatToString(double value, const FormatSettings &settings = formatSettings());
// Throws ConversionError.
double strToFloat(const QString &text, const FormatSettings &settings = formatSettings());
long long strToInt(const QString &text);

} // namespace korax::format
