#pragma once

#include <QString>
#include <QVariant>

namespace korax::report {

enum class FieldKind { Text, Number, DateTime };

// What a report pipeline reads. The report never opens or closes the data: the window
// that owns the query does. Date-time values are day counts (days since 30/12/1899,
// the time of day as the fraction) or QDate/QDateTime.
class DataSource
{
public:
    virtual ~DataSource() = default;

    virtual bool isActive() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    // True past the last record, and while the data is closed.
    virtual bool eof() const = 0;
    // Zero-based position of the current record; moveTo returns to one seen before.
    virtual int recordNo() const = 0;
    virtual void moveTo(int recordNo) = 0;

    virtual bool hasField(const QString &name) const = 0;
    // Null when the field is empty. Field names match without regard to case.
    virtual QVariant value(const QString &name) const = 0;
    virtual FieldKind fieldKind(const QString &name) const = 0;
    // The value (as value() gives it) and kind of a field in one look-up, as a report reads
    // its fields on every record; false when there is no such field.
    virtual bool read(const QString &name, QVariant &value, FieldKind &kind) const = 0;
};

} // namespace korax::report
