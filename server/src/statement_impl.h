#pragma once

#include "korax/server/statement.h"

#include "dialect/translator.h"
#include "named_binds.h"
#include "sqlite_util.h"
#include "statement_cache.h"

#include <memory>
#include <optional>

#include <string>
#include <vector>

namespace korax::server {

class SessionImpl;

// A translated statement on its session's connection. Queries step lazily, one
// row per next(); DML and blocks run inside a savepoint, all or nothing.
class StatementImpl final : public Statement
{
public:
    StatementImpl(SessionImpl &session, const std::string &oracleSql);
    // A statement kept prepared goes back to its session's cache.
    ~StatementImpl() override;

    const std::vector<std::string> &parameterNames() const override;
    void bind(const std::string &name, const Value &value) override;
    void clearBindings() override;
    bool isQuery() const override;
    void execute() override;
    const std::vector<Column> &columns() const override { return m_columns; }
    bool next() override;
    Value value(int column) const override;
    long long rowsAffected() const override { return m_rowsAffected; }

private:
    StatementImpl(SessionImpl &session, const std::string &oracleSql, std::optional<PreparedParts> kept);
    // slots[k]: the bind of the statement's k-th anonymous parameter.
    void bindAll(sqlite3_stmt *stmt, const std::vector<std::size_t> &slots) const;
    void describeColumns();
    // Translated again when the binds that hold DATEs are not the ones it was made for.
    void typeBinds();
    void prepareTranslation();
    void executeQuery();
    void executeDml();
    void executeBlock();
    void performBlockItem(const dialect::Translation::BlockItem &item);
    Value blockValue(const std::string &select, bool date);
    std::vector<std::vector<Value>> blockRows(const std::string &query, const std::vector<bool> &dates,
                                              std::size_t limit);

    SessionImpl &m_session;
    dialect::Translation m_translation;
    NamedBinds m_binds;
    StmtHandle m_stmt;
    std::vector<std::size_t> m_slots;
    std::vector<Column> m_columns;
    std::vector<bool> m_dateColumn;
    bool m_executed = false;
    bool m_bufferedRow = false;
    bool m_onRow = false;
    bool m_typesSettled = false;
    long long m_rowsAffected = 0;
    std::string m_sql;  // the Oracle text
    // Where the prepared parts go when the statement ends; none when they may not
    // be kept (prepared with a routine's rights).
    std::weak_ptr<StatementCache> m_cache;
};

} // namespace korax::server
