/*
 * Gives typed access to one column of its dataset's current row. A field stores no value itself:
 * reads fetch the current value and convert it, and the setters all end in setValue(), which
 * converts for the field's type and writes to the edit buffer. Writing therefore throws unless the
 * dataset is in the Edit state.
 */
#include "korax/db/field.h"

#include "valueconversion.h"

#include "korax/db/dataset.h"

namespace korax::db {

Field::Field(DataSet *dataSet, int index, const QString &name, FieldType type)
    : m_dataSet(dataSet), m_index(index), m_name(name), m_displayLabel(name), m_type(type)
{
}

QVariant Field::value() const
{
    return m_dataSet->currentValue(m_index);
}

bool Field::isNull() const
{
    const QVariant v = value();
    // With no current row the dataset returns an invalid variant, which counts as null.
    return !v.isValid() || v.isNull();
}

double Field::asFloat() const
{
    return variantToFloat(value());
}

qint64 Field::asInteger() const
{
    return variantToInteger(value());
}

QString Field::asString() const
{
    return variantToText(value(), m_type);
}

double Field::asDateTime() const
{
    return variantToFloat(value());
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setCurrentValue(m_index, storedValue(value, m_type));
}

void Field::setAsFloat(double value)
{
    setValue(QVariant(value));
}

void Field::setAsInteger(qint64 value)
{
    setValue(QVariant(qlonglong(value)));
}

void Field::setAsString(const QString &value)
{
    setValue(QVariant(value));
}

void Field::setAsDateTime(double dayCount)
{
    setValue(QVariant(dayCount));
}

void Field::clear()
{
    setValue(QVariant());
}

void Field::refineType(FieldType type)
{
    // The first known type stays, whatever later rows report.
    if (m_type == FieldType::Unknown)
        m_type = type;
}

} // namespace korax::db
