#include "oraclestatement.h"

#include "servercall.h"

namespace korax::db {
namespace {

FieldType fieldType(server::ColumnType type)
{
    switch (type) {
    case server::ColumnType::Integer: return FieldType::Integer;
    case server::ColumnType::Float: return FieldType::Float;
    case server::ColumnType::String: return FieldType::String;
    // Server dates carry the time of day.
    case server::ColumnType::Date: return FieldType::DateTime;
    case server::ColumnType::Blob: return FieldType::Blob;
    case server::ColumnType::Unknown: break;
    }
    return FieldType::Unknown;
}

server::Value serverValue(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return server::Value::null();
    switch (type) {
    case FieldType::Integer: return server::Value::integer(value.toLongLong());
    case FieldType::Float: return server::Value::real(value.toDouble());
    case FieldType::Date:
    case FieldType::DateTime: return server::Value::date(value.toDouble());
    default: break;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return server::Value::integer(value.toLongLong());
    case QMetaType::Double: return server::Value::real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return server::Value::text(std::string(bytes.constData(), std::size_t(bytes.size())));
    }
    default: return server::Value::text(value.toString().toStdString());
    }
}

} // namespace

OracleStatement::OracleStatement(std::unique_ptr<server::Statement> statement)
    : m_statement(std::move(statement))
{
}

QStringList OracleStatement::parameterNames() const
{
    QStringList names;
    for (const std::string &name : m_statement->parameterNames())
        names.append(QString::fromStdString(name));
    return names;
}

void OracleStatement::bind(const QString &name, const QVariant &value, FieldType type)
{
    serverCall([&] { m_statement->bind(name.toStdString(), serverValue(value, type)); });
}

bool OracleStatement::isQuery() const
{
    return m_statement->isQuery();
}

void OracleStatement::execute()
{
    serverCall([&] { m_statement->execute(); });
}

std::vector<DriverColumn> OracleStatement::columns() const
{
    std::vector<DriverColumn> result;
    for (const server::Column &column : m_statement->columns())
        result.push_back({QString::fromStdString(column.name), fieldType(column.type)});
    return result;
}

bool OracleStatement::next()
{
    return serverCall([&] { return m_statement->next(); });
}

QVariant OracleStatement::value(int column, FieldType *valueType) const
{
    const server::Value value = serverCall([&] { return m_statement->value(column); });
    FieldType type = FieldType::Unknown;
    QVariant result;
    switch (value.type()) {
    case server::Value::Type::Null: break;
    case server::Value::Type::Integer:
        type = FieldType::Integer;
        result = QVariant(qlonglong(value.asInteger()));
        break;
    case server::Value::Type::Float:
        type = FieldType::Float;
        result = QVariant(value.asDouble());
        break;
    case server::Value::Type::Text:
        type = FieldType::String;
        result = QVariant(QString::fromStdString(value.asText()));
        break;
    case server::Value::Type::Date:
        type = FieldType::DateTime;
        result = QVariant(value.asDouble());
        break;
    }
    if (valueType)
        *valueType = type;
    return result;
}

long long OracleStatement::rowsAffected() const
{
    return m_statement->rowsAffected();
}

} // namespace korax::db
