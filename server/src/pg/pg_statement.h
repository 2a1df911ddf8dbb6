#pragma once

#include "korax/server/statement.h"

#include "pg_connection.h"
#include "pg_transaction.h"

#include <memory>

namespace korax::server::pg {

class PgSession;

// A prepared statement on the server. A query reads its rows through a cursor of its own,
// a batch at a time: the first batch is read by execute(), so a failing query fails there,
// never more than one batch is held, and other statements run while it is open.
//
// Parameters are typed by the server from where they stand; a DATE value is sent as a
// timestamp, so a statement whose parameter the server took for text is prepared again
// with that one typed. A parameter no place types (":P IS NULL" alone) takes the type of
// the value bound to it.
class PgStatement final : public Statement
{
public:
    // expectRows: whether the statement is a query, for one whose parameters need values
    // before the server can prepare it (-1: the server tells).
    // locksRows: a SELECT ... FOR UPDATE, read through a cursor of the reads' transaction
    // (PostgreSQL holds no such cursor past a commit), its rows locked until it ends.
    PgStatement(PgSession &session, const std::string &sql, int expectRows = -1, bool locksRows = false);
    ~PgStatement() override;

    const std::vector<std::string> &parameterNames() const override { return m_names; }
    void bind(const std::string &name, const Value &value) override;
    void clearBindings() override;
    bool isQuery() const override { return m_prepared ? !m_columns.empty() : m_expectRows > 0; }
    void execute() override;
    const std::vector<Column> &columns() const override { return m_columns; }
    bool next() override;
    Value value(int column) const override;
    long long rowsAffected() const override { return m_rowsAffected; }

    // Stops reading: the rest of the rows is discarded.
    void abandon();

private:
    static constexpr int kBatchRows = 2000;
    void fetchBatch();
    // Prepares with these parameter types (0: the server's choice); false when the server
    // cannot type a parameter and `tolerant`.
    bool prepare(const std::vector<unsigned> &types, bool tolerant);
    bool prepareTolerating(const std::vector<unsigned> &types);
    std::vector<unsigned> bindTypes(bool numbersAsNumbers) const;
    bool typesChanged(const std::vector<unsigned> &types) const;
    void retype();
    std::string sessionDecimalCharacter();
    void deallocate();
    [[noreturn]] void fail(pg_result *result);

    PgSession &m_session;
    std::string m_sql;
    bool m_locksRows = false;
    int m_expectRows = -1;
    bool m_prepared = false;
    std::vector<unsigned> m_paramTypes;
    std::vector<unsigned> m_placeTypes;  // as the statement types its parameters
    bool m_numbersStayText = false;      // the statement has no number form of a text place
    std::string m_name;
    std::vector<std::string> m_names;
    std::vector<Value> m_binds;
    std::vector<Column> m_columns;
    std::vector<unsigned> m_types;
    std::unique_ptr<Read> m_read;  // open while rows are being read
    Result m_batch;
    int m_batchRow = -1;
    int m_batchRows = 0;
    bool m_more = false;   // the batch was full: the cursor may hold more
    long long m_rowsAffected = 0;
};

} // namespace korax::server::pg
