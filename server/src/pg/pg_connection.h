#pragma once

#include "korax/server/error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace korax::server::pg {

using Param = std::optional<std::string>; // text form; nullopt is NULL

struct ResultDeleter
{
    void operator()(pg_result *r) const;
};
using Result = std::unique_ptr<pg_result, ResultDeleter>;

// One libpq connection. The server is outside input: it reaches libpq as a parameter
// (a "postgresql://" URL libpq parses itself, or a socket folder as the host), never as
// text pasted into a connection string. User and password, when given, override the URL's.
class Connection
{
public:
    // Refused log-in: ORA-01017; a server that cannot be reached: ORA-12154 with libpq's reason.
    Connection(const std::string &server, const std::string &user = {},
               const std::string &password = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    pg_conn *get() const { return m_conn; }

    // Runs while a statement of this connection waits for the server's answer, about every
    // 50 ms: the session's progress hook, which may cancel the statement.
    void setWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }
    // Sends with `send` (a PQsend... call) and waits for the server's answer with the wait
    // hook running; the answer (the first failure of several, a COPY's start), failed or
    // not, never thrown; nullptr when nothing could be sent.
    Result await(const std::function<int(pg_conn *)> &send);

    // Runs text without parameters (the server's own statements).
    Result exec(const std::string &sql);
    // Runs a statement with its values bound as $1, $2, ...
    Result exec(const std::string &sql, const std::vector<Param> &params);
    // A single value of a one-row query; nullopt for NULL or no row.
    std::optional<std::string> value(const std::string &sql, const std::vector<Param> &params = {});

    // An identifier quoted for this connection ("a""b").
    std::string identifier(const std::string &name) const;
    // A literal quoted for this connection, for the places PostgreSQL takes no parameter
    // (a role's password verifier in CREATE ROLE).
    std::string literal(const std::string &text) const;
    // The SCRAM-SHA-256 verifier of a password, made on this side: the password itself
    // never reaches the server's statements or logs.
    std::string passwordVerifier(const std::string &user, const std::string &password) const;

    // Ends the open transaction without its work; never throws (a broken connection has
    // nothing left to roll back).
    void rollback() noexcept;

    // Copies rows in COPY's text format into a table ("schema.table (cols)").
    void copyRows(const std::string &target, const std::string &rows);

private:
    Result check(pg_result *result) const;
    // ORA-12154 when a setting pinned at the start did not hold.
    void requirePinnedSettings();
    pg_conn *m_conn = nullptr;
    std::function<void()> m_waitHook;
};

// The error of a failed result (SQLSTATE mapped to the server's ORA-style errors).
Error errorOf(pg_conn *conn, const pg_result *result);

} // namespace korax::server::pg
