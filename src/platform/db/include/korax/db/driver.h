#pragma once

#include "korax/db/export.h"
#include "korax/db/fieldtype.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace korax::db {

// What the layer needs of a database engine. The "ORACLE" driver talks to the
// embedded server; other drivers may be added with Drivers::add.
//
// Values cross this interface as QVariant: invalid for NULL, qlonglong, double,
// QString (or QByteArray: a text's raw bytes); a date is a double day count whose
// FieldType is Date or DateTime.

struct DriverColumn
{
    QString name;
    FieldType type = FieldType::Unknown;
};

class KORAX_DB_EXPORT DriverStatement
{
public:
    virtual ~DriverStatement();

    virtual QStringList parameterNames() const = 0;
    virtual void bind(const QString &name, const QVariant &value, FieldType type) = 0;
    virtual bool isQuery() const = 0;
    virtual void execute() = 0;
    virtual std::vector<DriverColumn> columns() const = 0;
    // Advances to the next row; false when there are none left.
    virtual bool next() = 0;
    // valueType receives the value's own type (Date for a date value).
    virtual QVariant value(int column, FieldType *valueType = nullptr) const = 0;
    virtual long long rowsAffected() const = 0;
};

class KORAX_DB_EXPORT DriverConnection
{
public:
    virtual ~DriverConnection();

    // Errors of the engine come back as DbError carrying the engine's text.
    virtual std::unique_ptr<DriverStatement> prepare(const QString &sql) = 0;
    virtual QString userName() const = 0;
};

class KORAX_DB_EXPORT Driver
{
public:
    virtual ~Driver();

    virtual QString name() const = 0;
    // params: the connection's "NAME=value" lines.
    virtual std::unique_ptr<DriverConnection> connect(const QStringList &params) = 0;
};

} // namespace korax::db
