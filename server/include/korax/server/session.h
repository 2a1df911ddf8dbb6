#pragma once

#include "korax/server/statement.h"

#include <functional>
#include <memory>
#include <string>

namespace korax::server {

// A connection to a server (see address.h): one logged-in user with its current
// company, NLS settings and enabled roles. Statements are the module's Oracle dialect
// on either engine; they run in autocommit mode; a failing statement changes nothing.
class KORAX_SERVER_EXPORT Session
{
public:
    // Wrong user or password: ORA-01017. Missing data directory, or a PostgreSQL server
    // that cannot be reached: ORA-12154. On PostgreSQL an empty user is the URL's own.
    static std::unique_ptr<Session> login(const std::string &address,
                                          const std::string &user,
                                          const std::string &password);
    virtual ~Session() = default;

    virtual std::unique_ptr<Statement> prepare(const std::string &oracleSql) = 0;

    virtual std::string user() const = 0;       // upper case, as USER returns it
    virtual std::string address() const = 0; // as given to login
    virtual long long id() const = 0;           // unique per process

    // Stops the statement running in this session: it fails with ORA-01013 and
    // changes nothing. Safe from another thread and from a signal handler; without
    // a running statement it does nothing.
    virtual void cancel() = 0;

    // Called every few thousand engine steps on the thread running a statement of
    // this session, while it runs: a user interface keeps answering and may call
    // cancel() from it. Never called again from within itself; exceptions it
    // throws are ignored. An empty hook removes it.
    virtual void setProgressHook(std::function<void()> hook) = 0;
};

// Convenience for tools and tests: prepare, bind nothing, execute.
KORAX_SERVER_EXPORT void executeSql(Session &session, const std::string &oracleSql);

} // namespace korax::server
