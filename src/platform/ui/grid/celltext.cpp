/*
 * Turns a stored value into the text of a grid cell, choosing the conversion by field type.
 * cellText() wraps storedText() so that a formatting exception becomes a placeholder; null values
 * become empty text.
 */
#include "celltext.h"

#include "formatting.h"

namespace korax::ui {

bool isNumericType(db::FieldType type)
{
    return type == db::FieldType::Integer || type == db::FieldType::Float;
}

namespace {

QString storedText(const QVariant &value, db::FieldType type, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that does not convert to a number is shown as its own text instead of as 0.
        if (!ok)
            return value.toString();
        if (!displayFormat.isEmpty())
            return format::formatFloat(displayFormat, number);
        // Taken from the variant again rather than from the double, which cannot hold every
        // integer beyond 2^53 exactly.
        if (type == db::FieldType::Integer)
            return QString::number(value.toLongLong());
        return format::floatToString(number);
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        bool ok = false;
        // Dates are stored as day counts in a double, which the format functions take directly.
        const double day = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        if (!displayFormat.isEmpty())
            return format::formatDateTime(displayFormat, day);
        if (type == db::FieldType::Date)
            return format::formatDateTime(format::formatSettings().shortDateFormat, day);
        return format::dateTimeToString(day);
    }
    case db::FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

} // namespace

QString cellText(const QVariant &value, db::FieldType type, const QString &displayFormat)
{
    // Called from painting: a stored value no format can show must not throw.
    try {
        return storedText(value, type, displayFormat);
    } catch (const std::exception &) {
        return QStringLiteral("#####");
    }
}

} // namespace korax::ui
