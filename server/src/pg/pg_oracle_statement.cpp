#include "pg_oracle_statement.h"

#include "dml_errors.h"

#include "pg_occurrences.h"
#include "pg_session.h"
#include "pg_statement.h"

#include "dialect/block_runner.h"
#include "dialect/ora_errors.h"

namespace korax::server::pg {

using Kind = dialect::Translation::Kind;

PgOracleStatement::PgOracleStatement(PgSession &session, const std::string &oracleSql)
    : m_session(session)
    , m_sql(oracleSql)
    , m_translation(dialect::translate(oracleSql, session.catalogue(), dialect::Engine::Postgres))
    , m_binds(m_translation.boundNames())
{
    if (m_translation.kind != Kind::Query && m_translation.kind != Kind::Dml)
        return;
    try {
        m_statement = placed(m_translation.sql, isQuery() ? 1 : 0, m_slots, m_translation.locksRows);
    } catch (const Error &e) {
        // Typed without its binds' types the text may not prepare (:d - date '...' with a
        // DATE in :d); their values decide at execution, as on Oracle.
        if (m_translation.paramNames.empty())
            throw;
        m_untypedError = e;
    }
}

PgOracleStatement::~PgOracleStatement() = default;

void PgOracleStatement::bind(const std::string &name, const Value &value)
{
    m_binds.set(name, value);
}

void PgOracleStatement::clearBindings()
{
    m_binds.clear();
}

std::unique_ptr<PgStatement> PgOracleStatement::placed(const std::string &sql, int expectRows,
                                                       std::vector<std::size_t> &slots, bool locksRows)
{
    OccurrenceSql occurrences = occurrenceSql(sql);
    slots = std::move(occurrences.slots);
    return std::make_unique<PgStatement>(m_session, occurrences.sql, expectRows, locksRows);
}

long long PgOracleStatement::run(PgStatement &statement, const std::vector<std::size_t> &slots,
                                 const std::string &sql)
{
    // The translation numbers the binds $1..$n in the order of the names; each place of one
    // takes its value.
    const std::vector<Value> &values = m_binds.values();
    for (std::size_t i = 0; i < statement.parameterNames().size(); ++i) {
        const std::size_t bind = slots.empty() ? i : i < slots.size() ? slots[i] : values.size();
        if (bind < values.size())
            statement.bind(std::to_string(i + 1), values[bind]);
    }
    try {
        statement.execute();
    } catch (const Error &e) {
        throw dmlError(e, sql);
    }
    return statement.rowsAffected();
}

void PgOracleStatement::typeBinds()
{
    std::vector<std::string> dates = m_binds.dateNames();
    if (dates == m_translation.dateBinds) {
        if (m_translation.bindFailure)
            throw *m_translation.bindFailure;
        m_translation.checkBindsReadAsDates(m_binds.values());
        if (m_untypedError)
            throw *m_untypedError;
        return;
    }
    dialect::Translation retyped = dialect::translate(m_sql, m_session.catalogue(), dialect::Engine::Postgres, dates);
    if (retyped.bindFailure)
        throw *retyped.bindFailure;
    retyped.checkBindsReadAsDates(m_binds.values());
    std::unique_ptr<PgStatement> statement;
    std::vector<std::size_t> slots;
    if (retyped.kind == Kind::Query || retyped.kind == Kind::Dml)
        statement = placed(retyped.sql, retyped.kind == Kind::Query ? 1 : 0, slots, retyped.locksRows);
    m_translation = std::move(retyped);
    m_statement = std::move(statement);
    m_slots = std::move(slots);
    m_untypedError.reset();
    m_columns.clear();
}

void PgOracleStatement::execute()
{
    m_session.requireIdle();
    m_session.startStatement();
    m_rowsAffected = 0;
    typeBinds();
    switch (m_translation.kind) {
    case Kind::Query:
    case Kind::Dml:
        m_columns.clear();
        m_rowsAffected = run(*m_statement, m_slots, m_translation.sql);
        break;
    case Kind::Block:
        executeBlock();
        break;
    case Kind::SetRole:
        m_session.setRole(m_translation.role, m_translation.rolePassword);
        break;
    }
}

void PgOracleStatement::executeBlock()
{
    struct Steps final : dialect::BlockSteps
    {
        PgOracleStatement &statement;
        explicit Steps(PgOracleStatement &s) : statement(s) {}
        Value value(const std::string &sql, bool date) override
        {
            std::vector<std::size_t> slots;
            const auto select = statement.placed(sql, 1, slots);
            statement.run(*select, slots, sql);
            Value value = select->next() ? select->value(0) : Value::null();
            if (date && value.type() != Value::Type::Null && value.type() != Value::Type::Date)
                value = Value::date(value.asDouble());
            return value;
        }
        std::vector<std::vector<Value>> rows(const std::string &query, const std::vector<bool> &dates,
                                             std::size_t limit) override
        {
            std::vector<std::size_t> slots;
            const auto select = statement.placed(query, 1, slots);
            statement.run(*select, slots, query);
            std::vector<std::vector<Value>> rows;
            while (rows.size() < limit && select->next()) {
                std::vector<Value> &row = rows.emplace_back();
                for (std::size_t i = 0; i < select->columns().size(); ++i) {
                    Value value = select->value(int(i));
                    if (i < dates.size() && dates[i] && value.type() != Value::Type::Null && value.type() != Value::Type::Date)
                        value = Value::date(value.asDouble());
                    row.push_back(std::move(value));
                }
            }
            return rows;
        }
        void perform(const dialect::Translation::BlockItem &item) override
        {
            std::vector<std::size_t> slots;
            const auto run = statement.placed(item.sql, 0, slots);
            statement.m_rowsAffected += statement.run(*run, slots, item.sql);
        }
        void assign(const std::string &variable, const Value &value) override { statement.m_binds.set(variable, value); }
        bool cancelled() const override { return statement.m_session.cancelRequested(); }
    } steps(*this);
    m_session.write([&] { dialect::runBlock(m_translation, steps); }, true);
}

const std::vector<Column> &PgOracleStatement::columns() const
{
    if (!m_statement)
        return m_columns;
    // Oracle's names and DATE types, which an expression's column has no other way to say.
    if (m_columns.empty()) {
        m_columns = m_statement->columns();
        const std::size_t n = m_columns.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (m_translation.columnNames.size() == n)
                m_columns[i].name = m_translation.columnNames[i];
            if (m_translation.columnIsDate.size() == n && m_translation.columnIsDate[i])
                m_columns[i].type = ColumnType::Date;
        }
    }
    return m_columns;
}

bool PgOracleStatement::next()
{
    if (!m_statement || !isQuery())
        throw oraError(Ora::FetchOutOfSequence);
    m_session.requireIdle();
    return m_statement->next();
}

Value PgOracleStatement::value(int column) const
{
    if (!m_statement)
        throw oraError(Ora::FetchOutOfSequence);
    return m_statement->value(column);
}

} // namespace korax::server::pg
