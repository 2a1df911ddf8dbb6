#include "valueconversion.h"

#include "korax/db/dberror.h"

#include <QDateTime>

#include <cmath>

namespace korax::db {
namespace {

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

} // namespace

double variantToFloat(const QVariant &value)
{
    if (isNull(value))
        return 0;
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const double result = text.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return result;
    }
    return value.toDouble();
}

qint64 variantToInteger(const QVariant &value)
{
    if (isNull(value))
        return 0;
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const qint64 result = text.toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return result;
    }
    if (value.typeId() == QMetaType::Double)
        return std::llround(value.toDouble());
    return value.toLongLong();
}

QString dayCountToText(double dayCount)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const qint64 ms = std::llround(dayCount * 86400000.0);
    const QDateTime moment = epoch.addMSecs(ms);
    QString text = moment.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (moment.time() != QTime(0, 0))
        text += moment.time().toString(QStringLiteral(" hh:mm:ss"));
    return text;
}

QString variantToText(const QVariant &value, FieldType type)
{
    if (isNull(value))
        return QString(QLatin1String(""));
    if (isText(value))
        return value.toString();
    if (type == FieldType::Date || type == FieldType::DateTime)
        return dayCountToText(value.toDouble());
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariant storedValue(const QVariant &value, FieldType type)
{
    if (isNull(value))
        return QVariant();
    switch (type) {
    case FieldType::String: return variantToText(value, FieldType::Unknown);
    case FieldType::Integer: return QVariant(qlonglong(variantToInteger(value)));
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime: return QVariant(variantToFloat(value));
    default: return value;
    }
}

} // namespace korax::db
