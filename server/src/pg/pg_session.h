#pragma once

#include "korax/server/session.h"

#include "attempts.h"
#include "pg_connection.h"

#include "dialect/translator.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

struct pg_cancel;

namespace korax::server::pg {

// A plant user's session on a PostgreSQL server. Its statements are the module's Oracle
// dialect, as on the embedded server; statements run in autocommit mode, and any number
// of queries may be open at once.
class PgSession final : public Session
{
public:
    PgSession(const std::string &server, const std::string &user, const std::string &password);
    ~PgSession() override;

    std::unique_ptr<Statement> prepare(const std::string &sql) override;
    std::string user() const override { return m_user; }
    std::string address() const override { return m_server; }
    long long id() const override { return m_id; }
    void cancel() override;
    void setProgressHook(std::function<void()> hook) override { m_progress = std::move(hook); }

    Connection &connection() { return m_conn; }
    // What the dialect needs to know of the server's tables and routines.
    const dialect::Catalogue &catalogue() const { return m_catalogue; }
    // SET ROLE ... IDENTIFIED BY: the server checks the password, which travels bound.
    void setRole(const std::string &role, const std::string &password);
    void progress();
    // A new statement of the user's: an earlier Esc is forgotten.
    void startStatement();
    // Esc was pressed (cancel()) since the statement started.
    bool cancelRequested() const { return m_cancelRequested.load(); }
    // ORA-03127 while the progress hook runs: the connection is busy with the statement
    // that called it.
    void requireIdle() const;
    std::string nextStatementName();

    // Runs a command inside the reads' transaction (see Read), if one is open, so that its
    // failure leaves the other cursors readable.
    void guarded(const std::function<void()> &command);
    // Runs a write: all of it or nothing (a group of statements in one transaction), and
    // committed at once, also while cursors are open.
    void write(const std::function<void()> &work, bool group);
    // A failed statement's detail: the findings of a failed posting are kept past it.
    void notePendingFindings(const std::string &detail);
    // A prepared statement no longer used: dropped with the next command.
    void deallocateLater(const std::string &statement);
    // Runs the session's own commands (no parameters), after the drops waiting.
    Result simple(const std::string &sql);

private:
    friend class Read; // counts the open cursors, commits none inside a write

    // The columns of the plant's tables and of this connection's own, read once.
    void readCatalogue();
    // Keeps the findings a failed posting reported, once its statement is undone.
    void keepPendingFindings();

    Connection m_conn;
    dialect::Catalogue m_catalogue;
    std::map<std::string, dialect::Catalogue::Columns> m_tables;  // "schema.table" and "table"
    std::string m_server;
    std::string m_user;
    long long m_id;
    // Freed with the session, also when its constructor fails after taking it.
    struct CancelFree { void operator()(pg_cancel *cancel) const; };
    std::unique_ptr<pg_cancel, CancelFree> m_cancel;
    // SET ROLE ... IDENTIFIED BY refused in a row in this session.
    AttemptCount m_roleAttempts;
    std::function<void()> m_progress;
    bool m_inProgress = false;
    std::atomic<bool> m_cancelRequested{false};
    bool m_cancelSent = false;
    std::string m_pendingFindings;  // reported by a failed posting, to keep after its rollback
    long long m_statements = 0;
    long long m_cursors = 0;
    int m_openCursors = 0;
    int m_writing = 0;
    std::vector<std::string> m_unused;  // prepared statements to drop
};

} // namespace korax::server::pg
