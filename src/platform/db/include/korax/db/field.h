#pragma once

#include "korax/db/export.h"
#include "korax/db/fieldtype.h"

#include <QString>
#include <QVariant>

namespace korax::db {

class DataSet;

// One column of an open dataset, read on the dataset's current row. Reads of a
// null number or date give 0, of null text an empty string. Setters work on the
// row being edited (DataSet::edit) and stay in the client cache.
class KORAX_DB_EXPORT Field
{
public:
    Field(DataSet *dataSet, int index, const QString &name, FieldType type);

    DataSet *dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    QString name() const { return m_name; }
    QString fieldName() const { return m_name; }
    QString displayLabel() const { return m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    FieldType dataType() const { return m_type; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    bool isNull() const;
    QVariant value() const;
    double asFloat() const;
    qint64 asInteger() const;
    QString asString() const;
    double asDateTime() const; // day count

    void setValue(const QVariant &value);
    void setAsFloat(double value);
    void setAsInteger(qint64 value);
    void setAsString(const QString &value);
    void setAsDateTime(double dayCount);
    void clear();

    // A server column of unknown type takes the type of its first value.
    void refineType(FieldType type);

private:
    DataSet *m_dataSet;
    int m_index;
    QString m_name;
    QString m_displayLabel;
    FieldType m_type;
    bool m_visible = true;
};

} // namespace korax::db
