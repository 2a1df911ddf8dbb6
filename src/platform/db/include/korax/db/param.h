#pragma once

#include "korax/db/export.h"
#include "korax/db/fieldtype.h"

#include <QString>
#include <QVariant>

namespace korax::db {

// A named parameter of a statement. Its type follows the last typed setter; a
// cleared or never set parameter is NULL.
class KORAX_DB_EXPORT Param
{
public:
    explicit Param(const QString &name);

    QString name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    QVariant value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    void setAsFloat(double value);
    void setAsInteger(qint64 value);
    void setAsString(const QString &value);
    // A text whose bytes reach the server as they are, even when they are not UTF-8.
    void setAsRawString(const QByteArray &bytes);
    void setAsDateTime(double dayCount);
    void setAsDate(double dayCount);
    void clear();

    double asFloat() const;
    qint64 asInteger() const;
    QString asString() const;
    double asDateTime() const;

private:
    void set(FieldType type, const QVariant &value);

    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

} // namespace korax::db
