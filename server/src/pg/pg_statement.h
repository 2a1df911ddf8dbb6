#pragma once

#include "korax/server/statement.h"

#include "pg_connection.h"

namespace korax::server::pg {

class PgSession;

// A prepared statement on the server. A query streams its rows one at a time (libpq's
// single-row mode): the first row is read by execute(), so a failing query fails there, and
// never more than one row is held.
class PgStatement final : public Statement
{
public:
    PgStatement(PgSession &session, const std::string &sql);
    ~PgStatement() override;

    const std::vector<std::string> &parameterNames() const override { return m_names; }
    void bind(const std::string &name, const Value &value) override;
    void clearBindings() override;
    bool isQuery() const override { return !m_columns.empty(); }
    void execute() override;
    const std::vector<Column> &columns() const override { return m_columns; }
    bool next() override;
    Value value(int column) const override;
    long long rowsAffected() const override { return m_rowsAffected; }

    // Stops reading: the rest of the rows is discarded.
    void abandon();

private:
    void fail(pg_result *result);
    Result fetch();

    PgSession &m_session;
    std::string m_name;
    std::vector<std::string> m_names;
    std::vector<Value> m_binds;
    std::vector<Column> m_columns;
    std::vector<unsigned> m_types;
    Result m_row;          // the current row
    Result m_firstRow;     // read by execute(), handed out by the first next()
    bool m_reading = false;
    long long m_rowsAffected = 0;
};

} // namespace korax::server::pg
