#include "korax/db/param.h"

#include "valueconversion.h"

namespace korax::db {

Param::Param(const QString &name)
    : m_name(name)
{
}

void Param::set(FieldType type, const QVariant &value)
{
    m_type = type;
    m_value = value;
}

void Param::setAsFloat(double value)
{
    set(FieldType::Float, QVariant(value));
}

void Param::setAsInteger(qint64 value)
{
    set(FieldType::Integer, QVariant(qlonglong(value)));
}

void Param::setAsString(const QString &value)
{
    set(FieldType::String, QVariant(value));
}

void Param::setAsRawString(const QByteArray &bytes)
{
    set(FieldType::String, QVariant(bytes));
}

void Param::setAsDateTime(double dayCount)
{
    set(FieldType::DateTime, QVariant(dayCount));
}

void Param::setAsDate(double dayCount)
{
    set(FieldType::Date, QVariant(dayCount));
}

void Param::clear()
{
    m_value = QVariant();
}

double Param::asFloat() const
{
    return variantToFloat(m_value);
}

qint64 Param::asInteger() const
{
    return variantToInteger(m_value);
}

QString Param::asString() const
{
    return variantToText(m_value, m_type);
}

double Param::asDateTime() const
{
    return variantToFloat(m_value);
}

} // namespace korax::db
