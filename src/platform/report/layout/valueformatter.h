#pragma once

#include "../model/datasource.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korax::report {

// Field values as the report prints them, in the module's number and date settings.
namespace valueformatter {

// Null prints as nothing; numbers and dates through the display format when one is
// given, else in their plain form.
QString formatValue(const QVariant &value, FieldKind kind, const QString &displayFormat);
QString formatNumber(double value, const QString &displayFormat);
// The print date in the short date format.
QString formatPrintDate(const QDateTime &now);
// Day count of a date-time (days since 30/12/1899).
double dayCount(const QDateTime &dateTime);

} // namespace valueformatter
} // namespace korax::report
