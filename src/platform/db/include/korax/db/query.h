#pragma once

#include "korax/db/dataset.h"
#include "korax/db/export.h"
#include "korax/db/params.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace korax::db {

class Database;
class DriverStatement;

// An SQL statement on a database named by alias (found in the query's session,
// case-insensitively). The statement is a list of lines; its ":name" parameters
// are parsed whenever the text changes. A closed database is opened on demand.
class KORAX_DB_EXPORT Query : public DataSet
{
    Q_OBJECT

public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    QString sessionName() const { return m_sessionName; }
    void setSessionName(const QString &name);

    // Changing the statement closes the query.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    void addSqlLine(const QString &line);
    void clearSql();
    QString sqlText() const;

    Params &params() { return m_params; }
    int paramCount() const { return m_params.count(); }
    // Unknown name: DbError "Parameter 'X' not found".
    Param &paramByName(const QString &name) const { return m_params.paramByName(name); }

    // Runs a statement that returns no rows (DML, blocks, SET ROLE).
    void execSQL();
    long long rowsAffected() const { return m_rowsAffected; }

    // The database the query runs on (resolved by name).
    Database &database() const;

signals:
    void sqlChanged();

protected:
    std::vector<Column> openSource() override;
    bool fetchRow(Row &row, std::vector<FieldType> &valueTypes) override;
    void closeSource() override;
    void releaseConnection() override;

private:
    std::unique_ptr<DriverStatement> prepareAndBind(Database &database);
    void bindParams(DriverStatement &statement);
    void dropPrepared();
    void leaveDatabaseWhenIdle();
    void sqlWasChanged();

    QString m_databaseName;
    QString m_sessionName = QStringLiteral("Default");
    QStringList m_sql;
    QString m_sqlText;
    Params m_params;
    std::unique_ptr<DriverStatement> m_statement;
    // A query read to its end keeps its statement prepared on that database, for the next open
    // with other parameter values (a report runs one per row of its master).
    std::unique_ptr<DriverStatement> m_prepared;
    QPointer<Database> m_openOn;
    int m_columnCount = 0;
    long long m_rowsAffected = 0;
};

} // namespace korax::db
