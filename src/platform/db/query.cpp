#include "korax/db/query.h"

#include "korax/db/database.h"
#include "korax/db/dberror.h"
#include "korax/db/driver.h"
#include "korax/db/session.h"
#include "korax/db/sqlparamparser.h"

namespace korax::db {

Query::Query(QObject *parent)
    : DataSet(parent)
{
}

Query::~Query()
{
    close();
    dropPrepared();
}

void Query::setDatabaseName(const QString &name)
{
    if (name == m_databaseName)
        return;
    close();
    dropPrepared();
    m_databaseName = name;
}

void Query::setSessionName(const QString &name)
{
    close();
    dropPrepared();
    m_sessionName = Session::named(name).name();
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    sqlWasChanged();
}

void Query::setSqlText(const QString &text)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setSql(normalized.split(QLatin1Char('\n')));
}

void Query::addSqlLine(const QString &line)
{
    close();
    m_sql.append(line);
    sqlWasChanged();
}

void Query::clearSql()
{
    setSql(QStringList());
}

QString Query::sqlText() const
{
    return m_sqlText;
}

void Query::sqlWasChanged()
{
    dropPrepared();
    m_sqlText = m_sql.join(QLatin1Char('\n'));
    m_params.rebuild(parseParamNames(m_sqlText));
    emit sqlChanged();
}

Database &Query::database() const
{
    return Session::named(m_sessionName).databaseByName(m_databaseName);
}

std::unique_ptr<DriverStatement> Query::prepareAndBind(Database &database)
{
    if (m_sqlText.trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement available"));
    std::unique_ptr<DriverStatement> statement = database.connection().prepare(m_sqlText);
    bindParams(*statement);
    return statement;
}

void Query::bindParams(DriverStatement &statement)
{
    // Both sides read names with the server's reader; a name the layer lacks
    // would bind NULL silently, so it is an error.
    for (const QString &name : statement.parameterNames()) {
        const Param &param = m_params.paramByName(name);
        statement.bind(name, param.value(), param.dataType());
    }
}

void Query::dropPrepared()
{
    m_prepared.reset();
    leaveDatabaseWhenIdle();
}

// The query stays registered with its database while it holds a statement on the connection.
void Query::leaveDatabaseWhenIdle()
{
    if (m_statement || m_prepared || !m_openOn)
        return;
    m_openOn->unregisterDataSet(this);
    m_openOn = nullptr;
}

void Query::execSQL()
{
    Database &db = database();
    std::unique_ptr<DriverStatement> statement = prepareAndBind(db);
    statement->execute();
    m_rowsAffected = statement->rowsAffected();
}

std::vector<DataSet::Column> Query::openSource()
{
    Database &db = database();
    std::unique_ptr<DriverStatement> statement;
    if (m_prepared && m_openOn == &db && db.isConnected()) {
        // the same statement on the same connection: only the values change
        statement = std::move(m_prepared);
        bindParams(*statement);
    } else {
        dropPrepared();
        statement = prepareAndBind(db);
    }
    if (!statement->isQuery())
        throw DbError(QStringLiteral("Error creating cursor handle: the statement returns no rows"));
    statement->execute();
    std::vector<Column> columns;
    for (const DriverColumn &column : statement->columns())
        columns.push_back({column.name, column.type});
    m_columnCount = int(columns.size());
    m_statement = std::move(statement);
    m_openOn = &db;
    db.registerDataSet(this);
    return columns;
}

bool Query::fetchRow(Row &row, std::vector<FieldType> &valueTypes)
{
    if (!m_statement)
        return false;
    if (!m_statement->next()) {
        // The server let its cursor go with the last row; the statement stays prepared
        // for the next open.
        m_prepared = std::move(m_statement);
        return false;
    }
    row.resize(size_t(m_columnCount));
    valueTypes.resize(size_t(m_columnCount));
    for (int i = 0; i < m_columnCount; ++i)
        row[size_t(i)] = m_statement->value(i, &valueTypes[size_t(i)]);
    return true;
}

void Query::closeSource()
{
    // closed before its end, a statement still holds the server's cursor: it goes
    m_statement.reset();
    leaveDatabaseWhenIdle();
}

void Query::releaseConnection()
{
    m_statement.reset();
    m_prepared.reset();
    m_openOn = nullptr;
}

} // namespace korax::db
