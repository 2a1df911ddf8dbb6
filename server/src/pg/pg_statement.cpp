#include "pg_statement.h"

#include "pg_session.h"
#include "pg_time.h"

#include "catalogue.h"
#include "dialect/ora_errors.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace korax::server::pg {

namespace {

// Type OIDs of PostgreSQL's catalogue (pg_type.dat).
enum : unsigned {
    kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700, kBytea = 17, kText = 25,
};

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

PgStatement::PgStatement(PgSession &session, const std::string &sql, int expectRows)
    : m_session(session)
    , m_sql(sql)
    , m_expectRows(expectRows)
{
    if (session.activeQuery())
        throw oraError(Ora::OperationActive);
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
    Result prepared(PQprepare(conn, name.c_str(), m_sql.c_str(), int(types.size()),
                              types.empty() ? nullptr : reinterpret_cast<const Oid *>(types.data())));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
        const char *state = PQresultErrorField(prepared.get(), PG_DIAG_SQLSTATE);
        // 42P18: a parameter of undetermined type
        if (tolerant && state && std::string(state) == "42P18")
            return false;
        throw errorOf(conn, prepared.get());
    }
    m_name = std::move(name);
    Result described(PQdescribePrepared(conn, m_name.c_str()));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        throw errorOf(conn, described.get());
    const int params = PQnparams(described.get());
    m_names.clear();
    m_paramTypes.clear();
    for (int i = 1; i <= params; ++i) {
        m_names.push_back(std::to_string(i));
        m_paramTypes.push_back(PQparamtype(described.get(), i - 1));
    }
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

void PgStatement::deallocate()
{
    if (m_name.empty())
        return;
    // The name is the session's own "korax_N": nothing to quote, nothing to throw.
    PQclear(PQexec(m_session.connection().get(), ("DEALLOCATE " + m_name).c_str()));
    m_name.clear();
    m_prepared = false;
}

PgStatement::~PgStatement()
{
    abandon();
    deallocate();
}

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

void PgStatement::fail(pg_result *raw)
{
    Result result(raw);
    pg_conn *conn = m_session.connection().get();
    Error error = errorOf(conn, result.get());
    const char *detail = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_DETAIL) : nullptr;
    // Drain what the failed command left, so the connection takes the next one.
    while (pg_result *rest = PQgetResult(conn))
        PQclear(rest);
    if (m_session.activeQuery() == this)
        m_session.activeQuery() = nullptr;
    m_reading = false;
    if (detail) {
        const std::string text = detail;
        result.reset();
        // The statement's own error is the one to report; a finding that cannot be kept
        // (the connection broke) is gone with the session anyway.
        try {
            m_session.keepPendingFindings(text);
        } catch (const std::exception &) {
        }
    }
    throw error;
}

void PgStatement::execute()
{
    abandon();
    pg_conn *conn = m_session.connection().get();
    if (m_session.activeQuery())
        throw oraError(Ora::OperationActive);
    // A date goes as a timestamp where the server took its place for another type; a
    // statement not prepared yet takes its types from the values.
    bool retype = !m_prepared;
    std::vector<unsigned> types(m_binds.size(), 0);
    for (std::size_t i = 0; i < m_binds.size(); ++i) {
        if (m_binds[i].type() == Value::Type::Date) {
            types[i] = kTimestamp;
            retype = retype || i >= m_paramTypes.size() || m_paramTypes[i] != kTimestamp;
        } else if (m_prepared && i < m_paramTypes.size()) {
            types[i] = m_paramTypes[i];
        }
    }
    if (retype && !prepare(types, true)) {
        for (std::size_t i = 0; i < m_binds.size(); ++i)
            types[i] = ownType(m_binds[i]);
        prepare(types, false);
    }
    std::vector<Param> texts;
    for (const Value &v : m_binds)
        texts.push_back(paramText(v));
    std::vector<const char *> values;
    for (const Param &p : texts)
        values.push_back(p ? p->c_str() : nullptr);
    m_rowsAffected = 0;
    if (!isQuery()) {
        pg_result *r = PQexecPrepared(conn, m_name.c_str(), int(values.size()), values.data(), nullptr,
                                      nullptr, 0);
        const auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(r);
        const char *n = PQcmdTuples(r);
        m_rowsAffected = n && *n ? std::atoll(n) : 0;
        PQclear(r);
        return;
    }
    if (!PQsendQueryPrepared(conn, m_name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0))
        fail(nullptr);
    PQsetSingleRowMode(conn);
    m_session.activeQuery() = this;
    m_reading = true;
    m_firstRow = fetch();
}

Result PgStatement::fetch()
{
    pg_conn *conn = m_session.connection().get();
    pg_result *r = PQgetResult(conn);
    const auto status = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
    if (status == PGRES_SINGLE_TUPLE)
        return Result(r);
    if (status != PGRES_TUPLES_OK)
        fail(r);
    // The end: the final (empty) result, then nothing.
    PQclear(r);
    while (pg_result *rest = PQgetResult(conn))
        PQclear(rest);
    m_reading = false;
    if (m_session.activeQuery() == this)
        m_session.activeQuery() = nullptr;
    return Result();
}

bool PgStatement::next()
{
    if (m_firstRow) {
        m_row = std::move(m_firstRow);
    } else if (m_reading) {
        m_row = fetch();
        m_session.progress();
    } else {
        m_row.reset();
    }
    return bool(m_row);
}

Value PgStatement::value(int column) const
{
    if (!m_row || column < 0 || column >= int(m_columns.size()))
        throw oraError(Ora::FetchOutOfSequence);
    if (PQgetisnull(m_row.get(), 0, column))
        return Value::null();
    const std::string text(PQgetvalue(m_row.get(), 0, column), std::size_t(PQgetlength(m_row.get(), 0, column)));
    switch (m_types[std::size_t(column)]) {
    case kBool: return Value::integer(text == "t" ? 1 : 0);
    case kInt2: case kInt4: case kInt8: return Value::integer(std::atoll(text.c_str()));
    case kFloat4: case kFloat8: case kNumeric: {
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
    m_firstRow.reset();
    m_row.reset();
    if (!m_reading)
        return;
    pg_conn *conn = m_session.connection().get();
    m_session.cancel();
    while (pg_result *r = PQgetResult(conn))
        PQclear(r);
    m_reading = false;
    if (m_session.activeQuery() == this)
        m_session.activeQuery() = nullptr;
}

} // namespace korax::server::pg
