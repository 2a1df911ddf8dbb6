/*
 * Puts a wrapper around each statement of a real connection, noting the SQL when it is prepared
 * and the values when they are bound, while execution and results pass through. Scripted failures
 * are raised during preparation, so the real driver never sees those statements.
 */
#include "scriptedconnection.h"

#include "korax/db/dberror.h"

namespace {

// Owns the real statement but only refers to the connection, which must outlive it.
class NotingStatement : public korax::db::DriverStatement
{
public:
    NotingStatement(ScriptedConnection &connection, QString sql,
                    std::unique_ptr<korax::db::DriverStatement> statement)
        : m_connection(connection), m_sql(std::move(sql)), m_statement(std::move(statement))
    {
    }

    QStringList parameterNames() const override { return m_statement->parameterNames(); }
    void bind(const QString &name, const QVariant &value, korax::db::FieldType type) override
    {
        // Noted before the driver gets it, so a value the driver rejects is on record too.
        m_connection.noteBind(m_sql, name, value);
        m_statement->bind(name, value, type);
    }
    bool isQuery() const override { return m_statement->isQuery(); }
    void execute() override { m_statement->execute(); }
    std::vector<korax::db::DriverColumn> columns() const override { return m_statement->columns(); }
    bool next() override { return m_statement->next(); }
    QVariant value(int column, korax::db::FieldType *valueType) const override
    {
        return m_statement->value(column, valueType);
    }
    long long rowsAffected() const override { return m_statement->rowsAffected(); }

private:
    ScriptedConnection &m_connection;
    QString m_sql;
    std::unique_ptr<korax::db::DriverStatement> m_statement;
};

} // namespace

std::unique_ptr<korax::db::DriverStatement> ScriptedConnection::prepare(const QString &sql)
{
    // Noted before the failure check, so statements() also lists those that fail.
    m_statements.append(sql);
    // The map is walked in key order: if several fragments match, the smallest key decides the
    // message.
    for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it) {
        if (sql.contains(it.key(), Qt::CaseInsensitive))
            throw korax::db::DbError(it.value(), 0);
    }
    return std::make_unique<NotingStatement>(*this, sql, m_connection->prepare(sql));
}
