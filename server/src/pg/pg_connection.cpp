#include "pg_connection.h"

#include "pg_errors.h"

#include "dialect/ora_errors.h"

#include <libpq-fe.h>

#include <poll.h>

namespace korax::server::pg {

namespace {

std::string field(const PGresult *r, int code)
{
    const char *v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? v : "";
}

std::string firstLine(std::string text)
{
    const auto end = text.find('\n');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

// What the emitted statements and the readers of values take for granted, pinned at the
// start of every connection over whatever the database, the role or the URL set: plain
// literals without backslash escapes, UTF-8, ISO dates, the server's own names found first
// (no table or function of another schema may stand in for them), exact doubles.
struct PinnedSetting
{
    const char *name;
    const char *value;
};
constexpr PinnedSetting kPinnedSettings[] = {
    {"standard_conforming_strings", "on"}, {"client_encoding", "UTF8"},
    {"DateStyle", "ISO, YMD"},             {"IntervalStyle", "postgres"},
    {"search_path", "pg_catalog, pg_temp"}, {"extra_float_digits", "1"},
};

// A client that dies leaves no backend working for it: the server looks at the client's
// socket every few seconds while a statement runs (a closed one ends the backend), and TCP
// keep-alives find a machine that vanished without closing it (about 90 s).
const char *kClientGoneOptions = "-c client_connection_check_interval=2000 -c tcp_keepalives_idle=60"
                                 " -c tcp_keepalives_interval=10 -c tcp_keepalives_count=3";

std::string pinnedOptions()
{
    std::string options = kClientGoneOptions;
    for (const PinnedSetting &s : kPinnedSettings) {
        std::string value = s.value;
        std::string written;
        for (char c : value) {
            if (c == ' ')
                written += "\\";
            written += c;
        }
        options += " -c " + std::string(s.name) + "=" + written;
    }
    return options;
}

bool isUrl(const std::string &server)
{
    return server.rfind("postgresql://", 0) == 0 || server.rfind("postgres://", 0) == 0;
}

} // namespace

void ResultDeleter::operator()(pg_result *r) const
{
    PQclear(r);
}

Error errorOf(pg_conn *conn, const pg_result *result)
{
    ErrorFields f;
    f.sqlState = field(result, PG_DIAG_SQLSTATE);
    f.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    f.detail = field(result, PG_DIAG_MESSAGE_DETAIL);
    f.schema = field(result, PG_DIAG_SCHEMA_NAME);
    f.table = field(result, PG_DIAG_TABLE_NAME);
    f.column = field(result, PG_DIAG_COLUMN_NAME);
    f.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    // Keys are named by their columns. Under row security PostgreSQL leaves the key out of
    // the detail, so the catalogue says which columns the constraint holds.
    if (f.sqlState == "23505" && !f.constraint.empty() && conn
        && PQtransactionStatus(conn) == PQTRANS_IDLE) {
        const char *params[] = {f.constraint.c_str(), f.schema.c_str()};
        Result columns(PQexecParams(
            conn,
            "SELECT string_agg(a.attname, ', ' ORDER BY k.n) FROM pg_constraint c"
            " CROSS JOIN unnest(c.conkey) WITH ORDINALITY AS k(attnum, n)"
            " JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.attnum"
            " WHERE c.conname = $1 AND c.connamespace = $2::regnamespace",
            2, nullptr, params, nullptr, nullptr, 0));
        if (PQresultStatus(columns.get()) == PGRES_TUPLES_OK && PQntuples(columns.get()) == 1
            && !PQgetisnull(columns.get(), 0, 0))
            f.detail = "Key (" + std::string(PQgetvalue(columns.get(), 0, 0)) + ")=";
    }
    if (f.sqlState.empty()) {
        // No answer from the server: the connection broke.
        f.sqlState = PQstatus(conn) == CONNECTION_OK ? "XX000" : "08006";
        f.message = firstLine(conn ? PQerrorMessage(conn) : "no connection");
    }
    return oraErrorOf(f);
}

Connection::Connection(const std::string &server, const std::string &user,
                       const std::string &password)
{
    if (server.empty())
        throw oraError(Ora::CannotResolveServer, {"no server given"});
    std::vector<const char *> keys;
    std::vector<const char *> values;
    if (isUrl(server)) {
        keys.push_back("dbname"); // expanded by libpq: the URL's own parts
        values.push_back(server.c_str());
    } else if (server.front() == '/') {
        keys.push_back("host");
        values.push_back(server.c_str());
    } else {
        throw oraError(Ora::CannotResolveServer,
                       {"'" + server + "' is neither a postgresql:// URL nor a socket folder"});
    }
    if (!user.empty()) {
        keys.push_back("user");
        values.push_back(user.c_str());
    }
    if (!password.empty()) {
        keys.push_back("password");
        values.push_back(password.c_str());
    }
    keys.push_back("application_name");
    values.push_back("korax");
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    // After the URL's own: these win over an "options" it holds.
    const std::string options = pinnedOptions();
    keys.push_back("options");
    values.push_back(options.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!m_conn)
        throw oraError(Ora::OutOfMemory, {"when connecting to the server"});
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string reason = firstLine(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        m_conn = nullptr;
        // libpq tells a refused password only in its text.
        if (reason.find("password authentication failed") != std::string::npos
            || reason.find("no password supplied") != std::string::npos
            || (reason.find("role \"") != std::string::npos
                && reason.find("does not exist") != std::string::npos))
            throw oraError(Ora::LogonDenied);
        throw oraError(Ora::CannotResolveServer, {reason});
    }
    // The server's notices ("... already exists, skipping") are not the user's business.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    try {
        requirePinnedSettings();
    } catch (...) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
}

void Connection::requirePinnedSettings()
{
    std::string names = "{";
    for (const PinnedSetting &s : kPinnedSettings)
        names += std::string(names.size() > 1 ? "," : "") + s.name;
    names += "}";
    const Result r = exec("SELECT current_setting(n) FROM unnest($1::text[]) WITH ORDINALITY AS s(n, i) ORDER BY i",
                          {names});
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const std::string held = PQgetvalue(r.get(), i, 0);
        if (held != kPinnedSettings[i].value)
            // A pooler or a server that drops the start-up options: its literals, dates or
            // names could read otherwise than the server writes them.
            throw oraError(Ora::CannotResolveServer,
                           {std::string("the server did not take the session setting ") + kPinnedSettings[i].name
                            + " = '" + kPinnedSettings[i].value + "' (it holds '" + held
                            + "'); connect to PostgreSQL directly or let the connection set it"});
    }
}

Connection::~Connection()
{
    if (m_conn)
        PQfinish(m_conn);
}

Result Connection::check(pg_result *raw) const
{
    Result result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR || status == PGRES_BAD_RESPONSE)
        throw errorOf(m_conn, result.get());
    return result;
}

Result Connection::await(const std::function<int(pg_conn *)> &send)
{
    if (!send(m_conn))
        return Result();
    Result answer;
    for (;;) {
        while (PQisBusy(m_conn)) {
            pollfd socket{PQsocket(m_conn), POLLIN, 0};
            if (socket.fd < 0)
                break;
            if (poll(&socket, 1, 50) == 0 && m_waitHook)
                m_waitHook();
            if (!PQconsumeInput(m_conn))
                break; // the connection broke: PQgetResult says so
        }
        pg_result *next = PQgetResult(m_conn);
        if (!next)
            return answer;
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
            answer.reset(next);
            return answer;
        }
        if (answer && PQresultStatus(answer.get()) == PGRES_FATAL_ERROR)
            PQclear(next);
        else
            answer.reset(next);
    }
}

Result Connection::exec(const std::string &sql)
{
    return check(await([&](pg_conn *c) { return PQsendQuery(c, sql.c_str()); }).release());
}

Result Connection::exec(const std::string &sql, const std::vector<Param> &params)
{
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const Param &p : params)
        values.push_back(p ? p->c_str() : nullptr);
    return check(await([&](pg_conn *c) {
                     return PQsendQueryParams(c, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                              nullptr, 0);
                 }).release());
}

std::optional<std::string> Connection::value(const std::string &sql, const std::vector<Param> &params)
{
    const Result r = exec(sql, params);
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return std::nullopt;
    return std::string(PQgetvalue(r.get(), 0, 0));
}

std::string Connection::identifier(const std::string &name) const
{
    char *quoted = PQescapeIdentifier(m_conn, name.data(), name.size());
    if (!quoted)
        throw oraError(Ora::InvalidIdentifier, {firstLine(PQerrorMessage(m_conn))});
    std::string result(quoted);
    PQfreemem(quoted);
    return result;
}

std::string Connection::literal(const std::string &text) const
{
    char *quoted = PQescapeLiteral(m_conn, text.data(), text.size());
    if (!quoted)
        throw oraError(Ora::InvalidCharacter);
    std::string result(quoted);
    PQfreemem(quoted);
    return result;
}

std::string Connection::passwordVerifier(const std::string &user, const std::string &password) const
{
    char *verifier = PQencryptPasswordConn(m_conn, password.c_str(), user.c_str(), "scram-sha-256");
    if (!verifier)
        throw oraError(Ora::InternalError, {firstLine(PQerrorMessage(m_conn))});
    std::string result(verifier);
    PQfreemem(verifier);
    return result;
}

void Connection::rollback() noexcept
{
    PQclear(PQexec(m_conn, "ROLLBACK"));
}

void Connection::copyRows(const std::string &target, const std::string &rows)
{
    const std::string copy = "COPY " + target + " FROM STDIN";
    check(await([&](pg_conn *c) { return PQsendQuery(c, copy.c_str()); }).release());
    if (PQputCopyData(m_conn, rows.data(), int(rows.size())) != 1 || PQputCopyEnd(m_conn, nullptr) != 1)
        throw errorOf(m_conn, nullptr);
    Result last;
    while (pg_result *r = PQgetResult(m_conn))
        last.reset(r);
    check(last.release());
}

} // namespace korax::server::pg
