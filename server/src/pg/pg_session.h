#pragma once

#include "korax/server/session.h"

#include "pg_connection.h"

#include <atomic>

struct pg_cancel;

namespace korax::server::pg {

class PgStatement;

// A plant user's session on a PostgreSQL server. Its statements are PostgreSQL's own SQL
// with $1, $2, ... parameters (named "1", "2", ...); statements run in autocommit mode. One
// query at a time reads rows from the server; starting another while one is being read
// is ORA-03127.
class PgSession final : public Session
{
public:
    PgSession(const std::string &server, const std::string &user, const std::string &password);
    ~PgSession() override;

    std::unique_ptr<Statement> prepare(const std::string &sql) override;
    std::string user() const override { return m_user; }
    std::string dataDir() const override { return m_server; }
    long long id() const override { return m_id; }
    void cancel() override;
    void setProgressHook(std::function<void()> hook) override { m_progress = std::move(hook); }

    Connection &connection() { return m_conn; }
    // The query reading rows now, if any.
    PgStatement *&activeQuery() { return m_active; }
    void progress();
    std::string nextStatementName();
    // After a failed statement: keeps the findings a failed posting reported.
    void keepPendingFindings(const std::string &detail);

private:
    Connection m_conn;
    std::string m_server;
    std::string m_user;
    long long m_id;
    pg_cancel *m_cancel = nullptr;
    PgStatement *m_active = nullptr;
    std::function<void()> m_progress;
    bool m_inProgress = false;
    long long m_statements = 0;
};

} // namespace korax::server::pg
