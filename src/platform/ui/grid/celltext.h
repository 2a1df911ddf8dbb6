#pragma once

#include <korax/db/fieldtype.h>

#include <QString>
#include <QVariant>

namespace korax::ui {

// The text a grid cell shows for a stored value: numbers and dates in the
// module's formats, or through the column's display format when it has one;
// "#####" for a value no format can show (a day count outside the dates).
QString cellText(const QVariant &value, db::FieldType type, const QString &displayFormat);

// True for values a numeric column right-aligns.
bool isNumericType(db::FieldType type);

} // namespace korax::ui
