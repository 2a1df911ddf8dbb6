#pragma once

#include "korax/server/error.h"
#include "korax/server/statement.h"

#include "dialect/translator.h"
#include "named_binds.h"

#include <memory>
#include <optional>

namespace korax::server::pg {

class PgSession;
class PgStatement;

// A statement of the module's Oracle dialect on PostgreSQL: translated once (again when
// the binds holding DATEs change), bound by name as on the embedded server. A block runs in one transaction: all of it or nothing.
class PgOracleStatement final : public Statement
{
public:
    PgOracleStatement(PgSession &session, const std::string &oracleSql);
    ~PgOracleStatement() override;

    const std::vector<std::string> &parameterNames() const override { return m_translation.paramNames; }
    void bind(const std::string &name, const Value &value) override;
    void clearBindings() override;
    bool isQuery() const override { return m_translation.kind == dialect::Translation::Kind::Query; }
    void execute() override;
    const std::vector<Column> &columns() const override;
    bool next() override;
    Value value(int column) const override;
    long long rowsAffected() const override { return m_rowsAffected; }

private:
    // A statement of the translation whose every place of a bind is a parameter of its own;
    // slots: the bind of each parameter.
    std::unique_ptr<PgStatement> placed(const std::string &sql, int expectRows, std::vector<std::size_t> &slots,
                                        bool locksRows = false);
    // Runs a statement of the translation with the binds it numbers (slots, as placed()
    // made them; empty: the text's own numbering).
    // sql: the statement's engine text, for the error of a failed DML statement.
    long long run(PgStatement &statement, const std::vector<std::size_t> &slots, const std::string &sql);
    void executeBlock();
    // The translation for the binds' types: DATE binds are DATEs in the statement.
    void typeBinds();

    PgSession &m_session;
    std::string m_sql;  // the Oracle text
    dialect::Translation m_translation;
    NamedBinds m_binds;
    std::unique_ptr<PgStatement> m_statement;  // Query / Dml
    std::vector<std::size_t> m_slots;          // m_statement's parameters' binds
    std::optional<Error> m_untypedError;       // the text did not prepare without the binds' types
    mutable std::vector<Column> m_columns;
    long long m_rowsAffected = 0;
};

} // namespace korax::server::pg
