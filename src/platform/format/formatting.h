#pragma once

#include "formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace korax::format {

// Date-times are day counts from 30/12/1899, the time of day as the fraction. Before that
// day the whole part counts back and the fraction still adds the time: -1.25 is 29/12/1899 06:00.
using DayCount = double;

// A text that is no number or no date. what() is the user's message, e.g.
// "'abc' is not a valid floating point value".
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

DayCount fromDate(const QDate &date);
DayCount fromDateTime(const QDateTime &dateTime);
DayCount fromDateAndTime(const QDate &date, const QTime &time);
// Rounded to the millisecond.
QDate toDate(DayCount value);
QTime toTime(DayCount value);
QDateTime toDateTime(DayCount value);

// Delphi-style number patterns: "#,0;-#,0", "#,0.00", "Total:,0"; sections by ';'.
// Rounds half away from zero on the value's shortest decimal form. Each pattern character is
// read once and writes at most the digits of the value besides its own text.
QString formatFloat(const QString &pattern, double value,
                    const FormatSettings &settings = formatSettings());
// Patterns "dd/mm/yyyy", "dd/mm/yyyy hh:nn" ("mm" after "hh" is minutes too). The time taken
// grows with the pattern and the text; a text longer than kMaxFormattedDateTime characters is
// a ConversionError (a date in a cell or a report line is far shorter).
constexpr qsizetype kMaxFormattedDateTime = 65536;
QString formatDateTime(const QString &pattern, DayCount value,
                       const FormatSettings &settings = formatSettings());
// The short date, then the time unless it is midnight.
QString dateTimeToString(DayCount value, const FormatSettings &settings = formatSettings());

// The fixed shapes of number text: General is the shortest form (scientific when very large or
// small), Fixed has `digits` decimals, Number adds thousands separators to Fixed.
enum class FloatFormat { General, Fixed, Number };
// precision: significant digits kept (at most 18).
QString floatToStrF(double value, FloatFormat format, int precision, int digits,
                    const FormatSettings &settings = formatSettings());
// Plain text of a number as the toolkit shows it (no thousands, shortest form).
QString floatToString(double value, const FormatSettings &settings = formatSettings());
// Throws ConversionError.
double strToFloat(const QString &text, const FormatSettings &settings = formatSettings());
// Throws ConversionError ("'abc' is not a valid integer value").
long long strToInt(const QString &text);

} // namespace korax::format
