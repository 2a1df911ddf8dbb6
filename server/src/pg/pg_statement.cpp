#include "pg_statement.h"

#include "pg_session.h"
#include "pg_transaction.h"
#include "pg_time.h"

#include "catalogue.h"
#include "dialect/ora_errors.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace korax::server::pg {

namespace {

// Type OIDs of PostgreSQL's catalogue (pg_type.dat).
enum : unsigned {
    kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700, kBytea = 17, kText = 25,
    kUnknown = 705, kBpchar = 1042, kVarchar = 1043,
};

bool isInteger(unsigned type)
{
    return type == kInt2 || type == kInt4 || type == kInt8;
}

bool isText(unsigned type)
{
    return type == kText || type == kUnknown || type == kVarchar || type == kBpchar;
}

bool isNumber(const Value &v)
{
    return v.type() == Value::Type::Integer || v.type() == Value::Type::Float;
}

// Agrees with how value() converts: BOOL counts as Integer because it is read as 1 or 0, and
// NUMERIC as Float even when it holds whole numbers. Types not listed are reported as String.
ColumnType columnType(unsigned oid)
{
    switch (oid) {
    case kBool: case kInt2: case kInt4: case kInt8: return ColumnType::Integer;
    case kFloat4: case kFloat8: case kNumeric: return ColumnType::Float;
    case kDate: case kTimestamp: case kTimestampTz: return ColumnType::Date;
    case kBytea: return ColumnType::Blob;
    default: return ColumnType::String;
    }
}

// The text form of a bound value, where nullopt stands for SQL NULL. Parameters travel as text, so
// the server parses each one by its declared type.
Param paramText(const Value &v)
{
    char buf[40];
    switch (v.type()) {
    case Value::Type::Null: return std::nullopt;
    case Value::Type::Integer: return std::to_string(v.asInteger());
    case Value::Type::Float: {
        // the shortest text that reads back as the same double, in every locale
        const auto r = std::to_chars(buf, buf + sizeof buf, v.asDouble());
        return std::string(buf, r.ptr);
    }
    // Oracle holds '' as NULL.
    case Value::Type::Text: return v.asText().empty() ? Param() : Param(v.asText());
    case Value::Type::Date: return timestampText(v.asDouble());
    }
    return std::nullopt;
}

// The type a value is sent as when its place does not type it.
unsigned ownType(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Integer: return kInt8;
    case Value::Type::Float: return kNumeric;
    case Value::Type::Date: return kTimestamp;
    case Value::Type::Null:
    case Value::Type::Text: break;
    }
    return kText;
}

} // namespace

PgStatement::PgStatement(PgSession &session, const std::string &sql, int expectRows, bool locksRows)
    : m_session(session)
    , m_sql(sql)
    , m_locksRows(locksRows)
    , m_expectRows(expectRows)
{
    if (!prepare({}, expectRows >= 0)) {
        // typed by the values bound: as many parameters as the text holds
        int params = 0;
        for (std::size_t i = 0; i < sql.size(); ++i) {
            if (sql[i] != '$')
                continue;
            int n = 0;
            const auto r = std::from_chars(sql.data() + i + 1, sql.data() + sql.size(), n);
            if (r.ec == std::errc())
                params = std::max(params, n);
        }
        m_binds.resize(std::size_t(params));
        for (int i = 1; i <= params; ++i)
            m_names.push_back(std::to_string(i));
    }
}

bool PgStatement::prepare(const std::vector<unsigned> &types, bool tolerant)
{
    pg_conn *conn = m_session.connection().get();
    deallocate();
    std::string name = m_session.nextStatementName();
    // Inside a transaction (open cursors read in it, or a block's) a failed prepare would
    // abort it: the prepare runs under a savepoint there.
    std::optional<Savepoint> shield;
    if (PQtransactionStatus(conn) == PQTRANS_INTRANS)
        shield.emplace(m_session, "korax_preparo");
    Result prepared(m_session.connection().await([&](pg_conn *c) {
        return PQsendPrepare(c, name.c_str(), m_sql.c_str(), int(types.size()),
                             types.empty() ? nullptr : reinterpret_cast<const Oid *>(types.data()));
    }));
    const bool failed = PQresultStatus(prepared.get()) != PGRES_COMMAND_OK;
    if (shield && !failed)
        shield->release();
    shield.reset();
    if (failed) {
        const char *state = PQresultErrorField(prepared.get(), PG_DIAG_SQLSTATE);
        // 42P18, 42P08: a parameter whose type nothing around it tells
        if (tolerant && state && (std::string(state) == "42P18" || std::string(state) == "42P08"))
            return false;
        throw errorOf(conn, prepared.get());
    }
    m_name = std::move(name);
    Result described(
        m_session.connection().await([&](pg_conn *c) { return PQsendDescribePrepared(c, m_name.c_str()); }));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        throw errorOf(conn, described.get());
    const int params = PQnparams(described.get());
    m_names.clear();
    m_paramTypes.clear();
    for (int i = 1; i <= params; ++i) {
        m_names.push_back(std::to_string(i));
        m_paramTypes.push_back(PQparamtype(described.get(), i - 1));
    }
    // the statement's own types, before any bind retyped a place
    if (types.empty())
        m_placeTypes = m_paramTypes;
    m_binds.resize(std::size_t(params));
    m_columns.clear();
    m_types.clear();
    for (int c = 0; c < PQnfields(described.get()); ++c) {
        const unsigned oid = PQftype(described.get(), c);
        m_columns.push_back({upperAscii(PQfname(described.get(), c)), columnType(oid)});
        m_types.push_back(oid);
    }
    m_prepared = true;
    return true;
}

// Only queues the drop, so it costs no trip to the server. The next preparation takes a new name
// and cannot collide with the one still waiting.
void PgStatement::deallocate()
{
    if (m_name.empty())
        return;
    // The name is the session's own "korax_N": nothing to quote.
    m_session.deallocateLater(m_name);
    m_name.clear();
    m_prepared = false;
}

// Both steps call the session, which must therefore outlive its statements.
PgStatement::~PgStatement()
{
    abandon();
    deallocate();
}

// The name must be a whole number from 1 to the parameter count: "2" fills the second place, while
// "0" and "2x" are refused.
void PgStatement::bind(const std::string &name, const Value &value)
{
    int index = 0;
    const auto r = std::from_chars(name.data(), name.data() + name.size(), index);
    if (r.ec != std::errc() || r.ptr != name.data() + name.size() || index < 1
        || index > int(m_binds.size()))
        throw oraError(Ora::IllegalVariable);
    m_binds[std::size_t(index - 1)] = value;
}

void PgStatement::clearBindings()
{
    for (Value &v : m_binds)
        v = Value::null();
}

// Takes ownership of the result and always throws.
void PgStatement::fail(pg_result *raw)
{
    Result result(raw);
    Error error = errorOf(m_session.connection().get(), result.get());
    const char *detail = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_DETAIL) : nullptr;
    // Noted before the throw, because write() stores the findings once it has undone the failed
    // statement.
    if (detail)
        m_session.notePendingFindings(detail);
    throw error;
}

// The type each bind is prepared with, 0 where the statement's own place decides. A date
// goes as a timestamp wherever it stands. A number goes as a number where the statement
// makes its place text (the korax_ora helpers read either): sent as text it would be read
// with the session's decimal character.
std::vector<unsigned> PgStatement::bindTypes(bool numbersAsNumbers) const
{
    std::vector<unsigned> types(m_binds.size(), 0);
    for (std::size_t i = 0; i < m_binds.size(); ++i) {
        // a statement that could not type its parameters keeps what its values made them
        const unsigned place = i < m_placeTypes.size() ? m_placeTypes[i]
                               : i < m_paramTypes.size() ? m_paramTypes[i]
                                                         : 0;
        if (m_binds[i].type() == Value::Type::Date)
            types[i] = kTimestamp;
        else if (numbersAsNumbers && isNumber(m_binds[i]) && (place == kText || place == kUnknown))
            types[i] = ownType(m_binds[i]);
        // a place typed by a whole number beside it (nvl(:p, 0)) takes a fraction as numeric
        else if (isInteger(place) && m_binds[i].type() == Value::Type::Float
                 && m_binds[i].asDouble() != std::trunc(m_binds[i].asDouble()))
            types[i] = kNumeric;
        else
            types[i] = place;
    }
    return types;
}

bool PgStatement::typesChanged(const std::vector<unsigned> &types) const
{
    for (std::size_t i = 0; i < types.size(); ++i) {
        const unsigned current = i < m_paramTypes.size() ? m_paramTypes[i] : 0;
        // also a place retyped for an earlier value, back to what the statement makes it
        if (types[i] && types[i] != current)
            return true;
    }
    return false;
}

void PgStatement::retype()
{
    std::vector<unsigned> types = bindTypes(!m_numbersStayText);
    if (!m_numbersStayText && types != bindTypes(false)) {
        // A text place the server has no number form of (upper(), a text column's
        // comparison) keeps the number as text, as before.
        if (prepareTolerating(types))
            return;
        m_numbersStayText = true;
        types = bindTypes(false);
    }
    if (prepare(types, true))
        return;
    for (std::size_t i = 0; i < m_binds.size(); ++i)
        types[i] = ownType(m_binds[i]);
    prepare(types, false);
}

// A prepare that may fail for the types asked, without undoing the open transaction.
bool PgStatement::prepareTolerating(const std::vector<unsigned> &types)
{
    Connection &conn = m_session.connection();
    const bool inTransaction = PQtransactionStatus(conn.get()) == PQTRANS_INTRANS;
    if (inTransaction)
        conn.exec("SAVEPOINT korax_tipos");
    try {
        const bool prepared = prepare(types, true);
        if (inTransaction)
            conn.exec("RELEASE SAVEPOINT korax_tipos");
        return prepared;
    } catch (const Error &) {
        if (inTransaction)
            conn.exec("ROLLBACK TO SAVEPOINT korax_tipos; RELEASE SAVEPOINT korax_tipos");
        return false;
    }
}

std::string PgStatement::sessionDecimalCharacter()
{
    std::optional<std::string> decimal;
    m_session.guarded(
        [&] { decimal = m_session.connection().value("SELECT left(korax_ora.nls_numeric_characters(), 1)"); });
    return decimal && !decimal->empty() ? *decimal : ".";
}

void PgStatement::execute()
{
    abandon();
    // A statement not prepared yet takes its types from the values.
    if (!m_prepared || typesChanged(bindTypes(!m_numbersStayText)))
        retype();
    std::vector<Param> texts;
    std::string decimal;
    for (std::size_t i = 0; i < m_binds.size(); ++i) {
        texts.push_back(paramText(m_binds[i]));
        // A fraction left in a text place is written as Oracle writes a number as text.
        if (m_binds[i].type() == Value::Type::Float && isText(m_paramTypes[i])) {
            if (decimal.empty())
                decimal = sessionDecimalCharacter();
            std::replace(texts.back()->begin(), texts.back()->end(), '.', decimal[0]);
        }
    }
    std::vector<const char *> values;
    for (const Param &p : texts)
        values.push_back(p ? p->c_str() : nullptr);
    m_rowsAffected = 0;
    if (!isQuery()) {
        m_session.write(
            [&] {
                Result r(m_session.connection().await([&](pg_conn *c) {
                    return PQsendQueryPrepared(c, m_name.c_str(), int(values.size()), values.data(), nullptr,
                                               nullptr, 0);
                }));
                const auto status = PQresultStatus(r.get());
                if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                    fail(r.release());
                const char *n = PQcmdTuples(r.get());
                m_rowsAffected = n && *n ? std::atoll(n) : 0;
            },
            false);
        return;
    }
    // A cursor of its own: rows come a batch at a time, and other statements may run
    // while it is open. Held past a commit, it goes on reading what it would have read;
    // one locking its rows ends with the commit, as Oracle's does (ORA-01002 on a fetch).
    auto read = std::make_unique<Read>(m_session);
    m_session.guarded([&] {
        const std::string declare = "DECLARE " + read->cursor() + " NO SCROLL CURSOR "
                                    + (m_locksRows ? "" : "WITH HOLD ") + "FOR " + m_sql;
        Result r(m_session.connection().await([&](pg_conn *c) {
            return PQsendQueryParams(c, declare.c_str(), int(values.size()),
                                     reinterpret_cast<const Oid *>(m_paramTypes.data()), values.data(), nullptr,
                                     nullptr, 0);
        }));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            fail(r.release());
    });
    read->declared();
    m_read = std::move(read);
    // The first rows now: a failing query fails on open.
    try {
        fetchBatch();
    } catch (...) {
        abandon();
        throw;
    }
}

void PgStatement::fetchBatch()
{
    m_batch.reset();
    m_batchRow = -1;
    m_batchRows = 0;
    m_session.guarded([&] {
        const std::string fetch = "FETCH FORWARD " + std::to_string(kBatchRows) + " FROM " + m_read->cursor();
        Result r(m_session.connection().await([&](pg_conn *c) { return PQsendQuery(c, fetch.c_str()); }));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            // a cursor locking its rows ended with a commit since it was opened
            const char *state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            if (m_locksRows && state && std::string_view(state) == "34000") {
                m_read->closed();
                throw oraError(Ora::FetchOutOfSequence);
            }
            fail(r.release());
        }
        m_batch = std::move(r);
    });
    m_batchRows = PQntuples(m_batch.get());
    m_more = m_batchRows == kBatchRows;
}

bool PgStatement::next()
{
    if (!m_read)
        return false;
    if (++m_batchRow >= m_batchRows) {
        if (m_more)
            fetchBatch();
        else
            m_batchRows = 0;
        if (m_batchRows == 0) {
            abandon();
            return false;
        }
        m_batchRow = 0;
    }
    m_session.progress();
    // Esc between rows stops the query as it would stop it running.
    if (m_session.cancelRequested()) {
        abandon();
        throw oraError(Ora::Cancelled);
    }
    return true;
}

Value PgStatement::value(int column) const
{
    if (!m_batch || m_batchRow < 0 || m_batchRow >= m_batchRows || column < 0 || column >= int(m_columns.size()))
        throw oraError(Ora::FetchOutOfSequence);
    if (PQgetisnull(m_batch.get(), m_batchRow, column))
        return Value::null();
    const std::string text(PQgetvalue(m_batch.get(), m_batchRow, column),
                           std::size_t(PQgetlength(m_batch.get(), m_batchRow, column)));
    switch (m_types[std::size_t(column)]) {
    case kBool: return Value::integer(text == "t" ? 1 : 0);
    case kInt2: case kInt4: case kInt8: return Value::integer(std::atoll(text.c_str()));
    case kFloat4: case kFloat8: case kNumeric: {
        // numeric reaches far past NUMBER, which holds less than 1.0e126: 127 whole digits are past it
        if (m_types[std::size_t(column)] == kNumeric) {
            const std::size_t point = std::min(text.find('.'), text.size());
            if (point - (text[0] == '-' ? 1 : 0) > 126)
                throw oraError(Ora::NumericOverflow);
        }
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return Value::real(d);
    }
    case kDate: case kTimestamp: case kTimestampTz: {
        // A time zone suffix ("+00") is the session's own zone: the local time stands.
        std::string local = text;
        const auto zone = local.find_first_of("+-", 19);
        if (zone != std::string::npos)
            local.resize(zone);
        if (const auto day = dayCountOfTimestamp(local))
            return Value::date(*day);
        return Value::text(text);
    }
    default: return Value::text(text);
    }
}

void PgStatement::abandon()
{
    m_batch.reset();
    m_batchRow = -1;
    m_batchRows = 0;
    m_more = false;
    m_read.reset();
}

} // namespace korax::server::pg
