#include "pg_session.h"

#include "korax/server/pg_server.h"

#include "backend_calls.h"
#include "catalogue.h"
#include "pg_access.h"
#include "pg_oracle_statement.h"
#include "pg_routines.h"
#include "pg_statement.h"
#include "pg_transaction.h"
#include "routines.h"
#include "schema.h"

#include <libpq-fe.h>

#include <atomic>

namespace korax::server::pg {

namespace {

std::atomic<long long> s_nextSessionId{1};

} // namespace

PgSession::PgSession(const std::string &server, const std::string &user, const std::string &password)
    : m_conn(server, user.empty() ? std::string() : plantUserName(user), password)
    , m_server(server)
    , m_id(s_nextSessionId++)
{
    m_user = upperAscii(*m_conn.value("SELECT current_user"));
    m_cancel.reset(PQgetCancel(m_conn.get()));
    // While the server works, the user may press Esc: the statement is cancelled on the
    // server (a lock waited on, a FETCH, a long execution alike), which answers 57014.
    m_conn.setWaitHook([this] {
        progress();
        if (m_cancelRequested.load() && !m_cancelSent && m_cancel) {
            m_cancelSent = true;
            char error[256];
            PQcancel(m_cancel.get(), error, sizeof error);
        }
    });
    // A database without the server's routines is still reachable for plain statements.
    if (m_conn.value("SELECT to_regprocedure('korax.start_session()')")) {
        std::optional<std::string> version;
        if (m_conn.value("SELECT to_regprocedure('korax.storage_version()')"))
            version = m_conn.value("SELECT korax.storage_version()");
        requireStorageVersion(version, "of the server");
        m_conn.exec("SELECT korax.start_session()");
    }
    readCatalogue();
    m_catalogue.isRoutine = [](const std::string &name) { return routineRegistry().isRoutine(name); };
    m_catalogue.isSessionTable = [](const std::string &name) { return isSessionTable(name); };
    m_catalogue.columnsOf = [this](const std::string &name) {
        if (routineRegistry().isRoutine(name))
            return tableFunctionColumns(name);
        const auto it = m_tables.find(isSessionTable(name) ? name.substr(name.find('.') + 1) : name);
        return it == m_tables.end() ? dialect::Catalogue::Columns() : it->second;
    };
}

void PgSession::readCatalogue()
{
    std::string schemas = "{";
    for (const std::string &schema : schemaNames())
        schemas += (schemas.size() > 1 ? "," : "") + schema;
    schemas += "}";
    const Result r = m_conn.exec(
        "SELECT CASE WHEN n.oid = pg_my_temp_schema() THEN '' ELSE n.nspname END, c.relname, a.attname,"
        " a.atttypid IN ('timestamp'::regtype, 'date'::regtype, 'timestamptz'::regtype),"
        " a.atttypid IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype), a.atttypid = 'bpchar'::regtype,"
        " format_type(a.atttypid, a.atttypmod)"
        " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
        " WHERE c.relkind IN ('r', 'v', 'p') AND (n.nspname = ANY ($1::text[]) OR n.oid = pg_my_temp_schema())"
        " ORDER BY n.nspname, c.relname, a.attnum",
        {schemas});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const std::string schema = PQgetvalue(r.get(), i, 0);
        const std::string table = PQgetvalue(r.get(), i, 1);
        dialect::Catalogue::Column column(upperAscii(PQgetvalue(r.get(), i, 2)),
                                          PQgetvalue(r.get(), i, 3)[0] == 't', PQgetvalue(r.get(), i, 4)[0] == 't',
                                          PQgetvalue(r.get(), i, 5)[0] == 't',
                                          dialect::declaredType(PQgetvalue(r.get(), i, 6)));
        // this connection's own tables go by their bare names
        m_tables[schema.empty() ? table : schema + "." + table].push_back(column);
    }
    // a plant table named without its schema, when no table of this connection has the name
    std::map<std::string, dialect::Catalogue::Columns> bare;
    for (const auto &[name, columns] : m_tables)
        if (const auto dot = name.find('.'); dot != std::string::npos)
            bare.try_emplace(name.substr(dot + 1), columns);
    m_tables.merge(bare);
}

void PgSession::setRole(const std::string &role, const std::string &password)
{
    PgStatement statement(*this, "CALL korax.set_role($1, $2)", 0);
    statement.bind("1", Value::text(role));
    statement.bind("2", password.empty() ? Value::null() : Value::text(password));
    try {
        statement.execute();
    } catch (const Error &error) {
        // A wrong password or an unknown role, as on the embedded server.
        if (error.code() == int(Ora::InvalidRolePassword) || error.code() == int(Ora::RoleDoesNotExist))
            m_roleAttempts.refused();
        throw;
    }
    m_roleAttempts.accepted();
}

void PgSession::CancelFree::operator()(pg_cancel *cancel) const
{
    PQfreeCancel(cancel);
}

PgSession::~PgSession() = default;

std::unique_ptr<Statement> PgSession::prepare(const std::string &oracleSql)
{
    requireIdle();
    return std::make_unique<PgOracleStatement>(*this, oracleSql);
}

void PgSession::cancel()
{
    // Sent from the wait for the server's answer (at once when this is called from the
    // progress hook there): a cancel sent while no statement runs could stop the next one.
    m_cancelRequested.store(true);
}

void PgSession::startStatement()
{
    m_cancelRequested.store(false);
    m_cancelSent = false;
}

void PgSession::requireIdle() const
{
    if (m_inProgress)
        throw oraError(Ora::OperationActive);
}

void PgSession::progress()
{
    if (!m_progress || m_inProgress)
        return;
    m_inProgress = true;
    try {
        m_progress();
    } catch (...) {
    }
    m_inProgress = false;
}

std::string PgSession::nextStatementName()
{
    return "korax_" + std::to_string(++m_statements);
}

void PgSession::guarded(const std::function<void()> &command)
{
    // With no other cursor open, a failure loses nothing but the reads' own transaction,
    // which the reader ends; a savepoint would cost two more trips to the server.
    if (PQtransactionStatus(m_conn.get()) != PQTRANS_INTRANS || m_openCursors <= 1) {
        try {
            command();
        } catch (...) {
            if (PQtransactionStatus(m_conn.get()) == PQTRANS_INERROR)
                m_conn.rollback();
            throw;
        }
        return;
    }
    Savepoint savepoint(*this, "korax_comando");
    command();
    savepoint.release();
}

void PgSession::deallocateLater(const std::string &statement)
{
    m_unused.push_back(statement);
}

Result PgSession::simple(const std::string &sql)
{
    // Statements given up go with the next command, in the same trip to the server.
    std::string text;
    for (const std::string &name : m_unused)
        text += "DEALLOCATE " + name + "; ";
    m_unused.clear();
    return m_conn.exec(text + sql);
}

void PgSession::write(const std::function<void()> &work, bool group)
{
    // a statement of a group already being written
    if (m_writing > 0)
        return work();
    struct Depth
    {
        int &count;
        explicit Depth(int &writing) : count(writing) { ++count; }
        ~Depth() { --count; }
    } depth(m_writing);
    const bool reading = PQtransactionStatus(m_conn.get()) == PQTRANS_INTRANS;
    try {
        if (reading) {
            Savepoint savepoint(*this, "korax_escrita");
            work();
            // Published at once: the open cursors are held past the commit.
            savepoint.release("COMMIT");
        } else if (group) {
            Transaction transaction(*this);
            work();
            transaction.commit();
        } else {
            // one statement in autocommit mode is all or nothing by itself
            work();
        }
    } catch (...) {
        // Kept once the statement is undone; the statement's own error is the one to report.
        try {
            keepPendingFindings();
        } catch (const Error &) {
        }
        throw;
    }
}

void PgSession::notePendingFindings(const std::string &detail)
{
    if (detail.rfind(kPendingMarker, 0) == 0)
        m_pendingFindings = detail.substr(std::string(kPendingMarker).size());
}

void PgSession::keepPendingFindings()
{
    std::string findings;
    std::swap(findings, m_pendingFindings);
    if (!findings.empty())
        m_conn.exec("SELECT korax_fis.pkg_inconsistencia_contabil__guarda_pendentes($1)", {findings});
}

} // namespace korax::server::pg

namespace korax::server {

void executePostgresSql(Session &session, const std::string &sql)
{
    auto *pg = dynamic_cast<pg::PgSession *>(&session);
    if (!pg)
        throw oraError(Ora::InvalidSqlStatement);
    pg->write([&] { pg->connection().exec(sql); }, false);
}

std::unique_ptr<Session> pg::login(const std::string &server, const std::string &user,
                                   const std::string &password)
{
    return std::make_unique<pg::PgSession>(server, user, password);
}

} // namespace korax::server
