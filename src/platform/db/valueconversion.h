#pragma once

#include "korax/db/fieldtype.h"

#include <QString>
#include <QVariant>

namespace korax::db {

// Reads of a stored value as a field or parameter gives them out. A null number
// or date reads 0, null text reads empty; text that is no number is a DbError.
double variantToFloat(const QVariant &value);
qint64 variantToInteger(const QVariant &value);
// Numbers in their plain shortest form, dates as "dd/mm/yyyy" with the time when
// it is not midnight.
QString variantToText(const QVariant &value, FieldType type);

// A value as a field of the given type stores it.
QVariant storedValue(const QVariant &value, FieldType type);

QString dayCountToText(double dayCount);

} // namespace korax::db
