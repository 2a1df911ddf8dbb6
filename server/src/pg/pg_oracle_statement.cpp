#include "pg_oracle_statement.h"

#include "pg_session.h"
#include "pg_statement.h"

#include "catalogue.h"
#include "dialect/nls_date.h"
#include "dialect/ora_errors.h"

namespace korax::server::pg {

using Kind = dialect::Translation::Kind;

PgOracleStatement::PgOracleStatement(PgSession &session, const std::string &oracleSql)
    : m_session(session)
    , m_translation(dialect::translate(oracleSql, session.catalogue(), dialect::Engine::Postgres))
{
    m_binds.resize(m_translation.paramNames.size());
    for (std::size_t i = 0; i < m_translation.paramNames.size(); ++i)
        m_bindIndex.emplace(upperAscii(m_translation.paramNames[i]), i);
    if (m_translation.kind == Kind::Query || m_translation.kind == Kind::Dml)
        m_statement = std::make_unique<PgStatement>(session, m_translation.sql, isQuery() ? 1 : 0);
}

PgOracleStatement::~PgOracleStatement() = default;

void PgOracleStatement::bind(const std::string &name, const Value &value)
{
    std::string wanted = name;
    if (!wanted.empty() && wanted.front() == ':')
        wanted.erase(0, 1);
    const auto it = m_bindIndex.find(upperAscii(wanted));
    if (it == m_bindIndex.end())
        throw oraError(Ora::IllegalVariable);
    if (value.type() == Value::Type::Date) {
        try {
            dialect::checkedDate(value.asDouble());
        } catch (const dialect::OraFailure &f) {
            throw oraError(f.code);
        }
    }
    m_binds[it->second] = value;
}

void PgOracleStatement::clearBindings()
{
    std::fill(m_binds.begin(), m_binds.end(), Value());
}

long long PgOracleStatement::run(PgStatement &statement)
{
    // The engine's text numbers the binds $1..$n in the order of the names.
    for (std::size_t i = 0; i < statement.parameterNames().size() && i < m_binds.size(); ++i)
        statement.bind(std::to_string(i + 1), m_binds[i]);
    statement.execute();
    return statement.rowsAffected();
}

void PgOracleStatement::execute()
{
    m_rowsAffected = 0;
    switch (m_translation.kind) {
    case Kind::Query:
    case Kind::Dml:
        m_columns.clear();
        m_rowsAffected = run(*m_statement);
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
    m_session.write(
        [&] {
            for (const dialect::Translation::BlockItem &item : m_translation.block) {
                PgStatement statement(m_session, item.sql, 0);
                m_rowsAffected += run(statement);
            }
        },
        true);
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
    return m_statement->next();
}

Value PgOracleStatement::value(int column) const
{
    if (!m_statement)
        throw oraError(Ora::FetchOutOfSequence);
    return m_statement->value(column);
}

} // namespace korax::server::pg
