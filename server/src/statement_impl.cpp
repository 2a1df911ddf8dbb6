/*
 * Runs one Oracle statement on its session's SQLite connection: translated, compiled, bound,
 * stepped, and its columns typed for the client. Construction reuses the parts kept from an
 * earlier use of the same text when there are some, and destruction hands them back. execute()
 * translates again if the binds holding dates have changed, then branches on the kind of
 * statement. A query fetches its first row there and the others in next(), and value() reads the
 * row next() stopped on. DML and blocks work inside a savepoint that is undone unless it is
 * released.
 */
#include "statement_impl.h"

#include "dml_errors.h"

#include "dialect/block_runner.h"

#include "sqlite/nls_date.h"
#include "positional_binds.h"
#include "routines.h"
#include "session_impl.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace korax::server {

namespace {

using Kind = dialect::Translation::Kind;

// Looks for parts of the declared type, so lengths and variants need no list: "VARCHAR2(20)"
// contains CHAR and gives String, "TIMESTAMP" contains TIME and gives Date, "NUMBER(10)" contains
// NUM and gives Float. The first match wins. Expressions have no declaration and stay Unknown
// until next() sees a value.
ColumnType typeFromDecl(const char *decl)
{
    if (!decl || !*decl)
        return ColumnType::Unknown;
    std::string d(decl);
    for (char &c : d)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&d](const char *part) { return d.find(part) != std::string::npos; };
    if (has("DATE") || has("TIME"))
        return ColumnType::Date;
    if (has("INT"))
        return ColumnType::Integer;
    if (has("CHAR") || has("TEXT") || has("CLOB"))
        return ColumnType::String;
    if (has("BLOB") || has("RAW"))
        return ColumnType::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC"))
        return ColumnType::Float;
    return ColumnType::Unknown;
}

ColumnType typeFromValue(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Integer: return ColumnType::Integer;
    case Value::Type::Float: return ColumnType::Float;
    case Value::Type::Text: return ColumnType::String;
    case Value::Type::Date: return ColumnType::Date;
    // A NULL tells nothing about the type, so the column stays Unknown and a later row may decide.
    case Value::Type::Null: break;
    }
    return ColumnType::Unknown;
}

// All or nothing: a savepoint around one statement or block.
class Savepoint
{
public:
    explicit Savepoint(SessionImpl &session) : m_session(session), m_db(session.db())
    {
        // If this fails the constructor throws and the destructor does not run, so nothing is
        // rolled back that was never opened. Savepoints of this name may nest: SQLite takes the
        // innermost.
        exec(m_db, "SAVEPOINT korax_statement");
    }
    ~Savepoint()
    {
        if (!m_released) {
            // A cancelled statement is undone in full: the cancel is spent.
            m_session.startStatement();
            // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE. The
            // plain SQLite call is used because exec() throws, which a destructor must not do.
            sqlite3_exec(m_db, "ROLLBACK TO korax_statement; RELEASE korax_statement", nullptr,
                         nullptr, nullptr);
        }
    }
    void release()
    {
        exec(m_db, "RELEASE korax_statement");
        // Set only after RELEASE has succeeded. Outside a transaction that RELEASE is the commit
        // and can fail; the destructor then still rolls back.
        m_released = true;
    }

private:
    SessionImpl &m_session;
    sqlite3 *m_db;
    bool m_released = false;
};

} // namespace

// Parts taken from the cache leave it, so two live statements with the same text do not share one
// cursor.
StatementImpl::StatementImpl(SessionImpl &session, const std::string &oracleSql)
    : StatementImpl(session, oracleSql, session.takePrepared(oracleSql))
{
}

// m_translation has to be declared before m_binds, which is built from its bound names. Only the
// translation is moved out of kept here; the compiled statement and slots are still there for the
// body.
StatementImpl::StatementImpl(SessionImpl &session, const std::string &oracleSql, std::optional<PreparedParts> kept)
    : m_session(session)
    , m_translation(kept ? std::move(kept->translation) : dialect::translate(oracleSql, session.translatorCatalogue()))
    , m_binds(m_translation.boundNames())
{
    // Only queries and DML have one compiled statement. A block compiles its parts as it runs, and
    // SET ROLE needs none.
    if (m_translation.kind == Kind::Query || m_translation.kind == Kind::Dml) {
        if (kept) {
            m_stmt = std::move(kept->stmt);
            m_slots = std::move(kept->slots);
            // The cache does not hold the column descriptions, so they are worked out again from
            // the compiled statement.
            if (m_translation.kind == Kind::Query)
                describeColumns();
        } else {
            prepareTranslation();
        }
        m_cache = session.statementCacheForNew();
    }
    // Kept for a later translation in typeBinds() and as the key in the cache.
    m_sql = oracleSql;
}

void StatementImpl::prepareTranslation()
{
    if (m_translation.kind != Kind::Query && m_translation.kind != Kind::Dml)
        return;
    PositionalSql positional = positionalSql(m_translation.sql);
    m_stmt = korax::server::prepare(m_session.db(), positional.sql);
    m_slots = std::move(positional.slots);
    if (m_translation.kind == Kind::Query)
        describeColumns();
}

void StatementImpl::typeBinds()
{
    // A bind that held text last time and a DATE now makes the lists differ and forces a new
    // translation. Running again with the same kinds of values costs just this comparison. A
    // statement from the cache may carry the date binds of its former use and is tested the same
    // way.
    std::vector<std::string> dates = m_binds.dateNames();
    if (dates == m_translation.dateBinds)
        return;
    dialect::Translation retyped = dialect::translate(m_sql, m_session.translatorCatalogue(), dialect::Engine::Sqlite, dates);
    // the old text stays until the new one is prepared
    PositionalSql positional = positionalSql(retyped.sql);
    StmtHandle stmt;
    if (retyped.kind == Kind::Query || retyped.kind == Kind::Dml)
        stmt = korax::server::prepare(m_session.db(), positional.sql);
    // Translating and preparing may throw, so the members are replaced only after both have
    // succeeded. Text, statement and slots belong together and change as one.
    m_translation = std::move(retyped);
    m_stmt = std::move(stmt);
    m_slots = std::move(positional.slots);
    // Types learned from the rows of the old statement no longer count.
    m_typesSettled = false;
    if (m_translation.kind == Kind::Query)
        describeColumns();
}

StatementImpl::~StatementImpl()
{
    // The pointer is weak because the session's cache may be gone first. Then, or when the parts
    // may not be kept, the handle simply finalizes the statement.
    const std::shared_ptr<StatementCache> cache = m_cache.lock();
    if (!cache || !m_stmt)
        return;
    // Idle again: no cursor left open, no value of this use left bound.
    sqlite3_reset(m_stmt.get());
    // sqlite3_reset leaves bound values in place, so they need clearing separately.
    sqlite3_clear_bindings(m_stmt.get());
    // Everything is moved out, which is allowed only because the object is ending. With 16
    // statements already idle, keep() drops the one that has waited longest.
    cache->keep(std::move(m_sql), PreparedParts{std::move(m_translation), std::move(m_stmt), std::move(m_slots)});
}

std::vector<std::string> parameterNames(std::string_view oracleSql)
{
    return dialect::bindNames(oracleSql);
}

const std::vector<std::string> &StatementImpl::parameterNames() const
{
    return m_translation.paramNames;
}

void StatementImpl::bind(const std::string &name, const Value &value)
{
    m_binds.set(name, value);
}

void StatementImpl::clearBindings()
{
    m_binds.clear();
}

bool StatementImpl::isQuery() const
{
    return m_translation.kind == Kind::Query;
}

void StatementImpl::bindAll(sqlite3_stmt *stmt, const std::vector<std::size_t> &slots) const
{
    // Cleared first, so a parameter that gets no value below is NULL and not a leftover of the
    // previous run.
    sqlite3_clear_bindings(stmt);
    const int count = sqlite3_bind_parameter_count(stmt);
    // One bind may fill several parameters: slots {0, 1, 0} put value 0 into parameters 1 and 3
    // and value 1 into parameter 2. Slots count from 0, SQLite's parameters from 1.
    for (int i = 0; i < int(slots.size()) && i < count; ++i) {
        if (slots[std::size_t(i)] < m_binds.values().size())
            bindValue(stmt, i + 1, m_binds.values()[slots[std::size_t(i)]]);
    }
}

void StatementImpl::describeColumns()
{
    sqlite3_stmt *s = m_stmt.get();
    const int n = sqlite3_column_count(s);
    m_columns.resize(std::size_t(n));
    m_dateColumn.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_column_name(s, i);
        m_columns[std::size_t(i)].name = name ? name : "";
        m_columns[std::size_t(i)].type = typeFromDecl(sqlite3_column_decltype(s, i));
        // The translator knows DATE expressions that SQLite cannot type.
        if (m_translation.columnIsDate.size() == std::size_t(n) && m_translation.columnIsDate[std::size_t(i)])
            m_columns[std::size_t(i)].type = ColumnType::Date;
        // The translator's lists are used only when their length equals the column count;
        // otherwise position i could describe a different column.
        if (m_translation.columnNames.size() == std::size_t(n))
            m_columns[std::size_t(i)].name = m_translation.columnNames[std::size_t(i)];
        // Fixed here for the life of this translation. next() may later fill in an Unknown type,
        // but that does not change how value() reads the column.
        m_dateColumn[std::size_t(i)] = m_columns[std::size_t(i)].type == ColumnType::Date;
    }
}

void StatementImpl::execute()
{
    m_session.requireIdle();
    m_session.startStatement();
    // The clock is refreshed once per execution, before anything is evaluated.
    m_session.refreshClock();
    m_rowsAffected = 0;
    // Comes before the two checks below, since it may replace the translation they look at.
    typeBinds();
    if (m_translation.bindFailure)
        throw *m_translation.bindFailure;
    m_translation.checkBindsReadAsDates(m_binds.values());
    switch (m_translation.kind) {
    case Kind::Query: executeQuery(); break;
    case Kind::Dml: executeDml(); break;
    case Kind::Block: executeBlock(); break;
    case Kind::SetRole:
        m_session.setRole(m_translation.role, m_translation.rolePassword);
        break;
    }
    // Reached only on success. executeQuery() clears the flag first, so after a failed second run
    // next() throws instead of continuing with old rows.
    m_executed = true;
}

void StatementImpl::executeQuery()
{
    sqlite3_stmt *s = m_stmt.get();
    // Ends a cursor still open from an earlier execution; SQLite does not accept new bindings on a
    // running statement.
    sqlite3_reset(s);
    m_onRow = false;
    m_bufferedRow = false;
    m_executed = false;
    bindAll(s, m_slots);
    // The first row is fetched here so that a failing query fails on open.
    try {
        m_bufferedRow = step(m_session.db(), s);
    } catch (...) {
        sqlite3_reset(s);
        throw;
    }
    // With no first row both row flags stay false, so next() returns false without stepping.
    if (!m_bufferedRow)
        sqlite3_reset(s);
}

void StatementImpl::executeDml()
{
    sqlite3 *db = m_session.db();
    sqlite3_stmt *s = m_stmt.get();
    // Opened before the statement runs. On an error the catch blocks reset the statement first,
    // and the rollback follows when this object is destroyed.
    Savepoint savepoint(m_session);
    sqlite3_reset(s);
    bindAll(s, m_slots);
    try {
        // Rows the statement may return are discarded; the work is complete only when step() says
        // done.
        while (step(db, s)) {
        }
    } catch (const Error &e) {
        sqlite3_reset(s);
        throw dmlError(e, m_translation.sql);
    } catch (...) {
        sqlite3_reset(s);
        throw;
    }
    // Read before any other statement on the connection can replace the count.
    m_rowsAffected = sqlite3_changes64(db);
    sqlite3_reset(s);
    // If this throws, the savepoint is still open and the change is undone. After release() a
    // throw from the second call can no longer take the change back.
    m_session.requireOwnFiles();
    savepoint.release();
    m_session.requireOwnFiles();
}

void StatementImpl::executeBlock()
{
    // Connects the block runner to this statement: runBlock decides which step comes next and
    // calls back here for values, rows and changes.
    struct Steps final : dialect::BlockSteps
    {
        StatementImpl &statement;
        explicit Steps(StatementImpl &s) : statement(s) {}
        Value value(const std::string &select, bool date) override { return statement.blockValue(select, date); }
        std::vector<std::vector<Value>> rows(const std::string &query, const std::vector<bool> &dates,
                                             std::size_t limit) override
        {
            return statement.blockRows(query, dates, limit);
        }
        void perform(const dialect::Translation::BlockItem &item) override { statement.performBlockItem(item); }
        // Variables live among the binds, so each later step that calls bindAll sees the new
        // value.
        void assign(const std::string &variable, const Value &value) override { statement.m_binds.set(variable, value); }
        bool cancelled() const override { return statement.m_session.cancelled(); }
    } steps(*this);
    // One savepoint covers the whole block: when its third step fails, the changes of the first
    // two are undone as well. It covers the database only, not values assigned to variables.
    Savepoint savepoint(m_session);
    dialect::runBlock(m_translation, steps);
    m_session.requireOwnFiles();
    savepoint.release();
    m_session.requireOwnFiles();
}

Value StatementImpl::blockValue(const std::string &select, bool date)
{
    sqlite3 *db = m_session.db();
    const PositionalSql positional = positionalSql(select);
    // Compiled for this one evaluation and finalized on return. Its slots index the same binds as
    // the main statement.
    StmtHandle s = korax::server::prepare(db, positional.sql);
    bindAll(s.get(), positional.slots);
    step(db, s.get());
    return columnValue(s.get(), 0, date);
}

std::vector<std::vector<Value>> StatementImpl::blockRows(const std::string &query, const std::vector<bool> &dates,
                                                         std::size_t limit)
{
    sqlite3 *db = m_session.db();
    const PositionalSql positional = positionalSql(query);
    StmtHandle s = korax::server::prepare(db, positional.sql);
    bindAll(s.get(), positional.slots);
    std::vector<std::vector<Value>> rows;
    // The limit is tested before stepping, so no row beyond it is fetched and a limit of 0 runs
    // nothing.
    while (rows.size() < limit && step(db, s.get())) {
        std::vector<Value> &row = rows.emplace_back();
        // Columns past the end of dates are read as plain values: with dates {true} and two
        // columns, only the first becomes a date.
        for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
            row.push_back(columnValue(s.get(), i, std::size_t(i) < dates.size() && dates[std::size_t(i)]));
    }
    return rows;
}

void StatementImpl::performBlockItem(const dialect::Translation::BlockItem &item)
{
    sqlite3 *db = m_session.db();
    if (!item.isCall) {
        const PositionalSql dml = positionalSql(item.sql);
        StmtHandle s = korax::server::prepare(db, dml.sql);
        bindAll(s.get(), dml.slots);
        try {
            while (step(db, s.get())) {
            }
        } catch (const Error &e) {
            // No reset is needed, as the handle finalizes the statement while the exception
            // passes. The block's savepoint undoes the changes.
            throw dmlError(e, item.sql);
        }
        // Added up over the block: an update of 3 rows and a delete of 2 report 5. execute() has
        // set the count to 0 beforehand.
        m_rowsAffected += sqlite3_changes64(db);
        return;
    }
    std::vector<Value> arguments;
    // All arguments are evaluated by one SELECT, one column each. Without arguments it is skipped,
    // because a SELECT with no columns is a syntax error.
    if (!item.argumentSql.empty()) {
        std::string select = "SELECT ";
        for (std::size_t i = 0; i < item.argumentSql.size(); ++i)
            select += (i ? ", " : "") + item.argumentSql[i];
        const PositionalSql positional = positionalSql(select);
        StmtHandle s = korax::server::prepare(db, positional.sql);
        bindAll(s.get(), positional.slots);
        step(db, s.get());
        // Dates are not marked as such here: the routine receives them as the plain numbers they
        // are stored as.
        for (int i = 0; i < int(item.argumentSql.size()); ++i)
            arguments.push_back(columnValue(s.get(), i, false));
    }
    // The argument statement is already finalized, so it holds no cursor open while the routine
    // runs.
    m_session.routines().callProcedure(m_session, item.routine, arguments);
}

bool StatementImpl::next()
{
    m_session.requireIdle();
    if (m_translation.kind != Kind::Query || !m_executed)
        throw oraError(Ora::FetchOutOfSequence);
    // The row execute() fetched is handed out first, without another step.
    if (m_bufferedRow) {
        m_bufferedRow = false;
        m_onRow = true;
    } else if (m_onRow) {
        try {
            m_onRow = step(m_session.db(), m_stmt.get());
        } catch (...) {
            m_onRow = false;
            // Together with the cleared flag this ends the query: later calls return false.
            sqlite3_reset(m_stmt.get());
            throw;
        }
        if (!m_onRow)
            sqlite3_reset(m_stmt.get());
    } else {
        // The rows are used up or there were none. Stepping again would start the query over,
        // since SQLite restarts a statement that was reset.
        return false;
    }
    // A NULL leaves its column open for the next row: with NULL in row 1 and 7 in row 2 the type
    // becomes Integer at row 2. Once each column has a type, later rows skip this.
    if (m_onRow && !m_typesSettled) {
        // Expressions have no declared type: take the first row's value type.
        m_typesSettled = true;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].type == ColumnType::Unknown)
                m_columns[i].type = typeFromValue(value(int(i)));
            if (m_columns[i].type == ColumnType::Unknown)
                m_typesSettled = false;
        }
    }
    return m_onRow;
}

Value StatementImpl::value(int column) const
{
    // SQLite's column functions are defined only while the statement stands on a row.
    if (!m_onRow)
        throw oraError(Ora::FetchOutOfSequence);
    // Columns count from 0. Both vectors indexed by column were sized together in
    // describeColumns(), so this one check covers them.
    if (column < 0 || column >= int(m_columns.size()))
        throw oraError(Ora::NotInSelectList);
    // numbers come as the double nearest to their decimal value (sqlite/decimal.h)
    return columnValue(m_stmt.get(), column, m_dateColumn[std::size_t(column)]);
}

} // namespace korax::server
