#pragma once

#include "korax/server/session.h"

#include "pg_connection.h"

#include "dialect/translator.h"

#include <atomic>
#include <map>
#include <set>

struct pg_cancel;

namespace korax::server::pg {

class PgStatement;

// A plant user's session on a PostgreSQL server. Its statements are the module's Oracle
// dialect, as on the embedded server; statements run in autocommit mode. One query at a
// time reads rows from the server; starting another while one is being read is ORA-03127.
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
    // What the dialect needs to know of the server's tables and routines.
    const dialect::Catalogue &catalogue() const { return m_catalogue; }
    // SET ROLE ... IDENTIFIED BY: the server checks the password, which travels bound.
    void setRole(const std::string &role, const std::string &password);
    // The query reading rows now, if any.
    PgStatement *&activeQuery() { return m_active; }
    void progress();
    std::string nextStatementName();
    // After a failed statement: keeps the findings a failed posting reported.
    void keepPendingFindings(const std::string &detail);

private:
    // The columns of the plant's tables and of this connection's own, read once.
    void readCatalogue();

    Connection m_conn;
    dialect::Catalogue m_catalogue;
    std::map<std::string, dialect::Catalogue::Columns> m_tables;  // "schema.table" and "table"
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
