#pragma once

#include "korax/server/session.h"

#include "attempts.h"
#include "catalogue.h"
#include "dialect_bridge.h"
#include "dialect/translator.h"
#include "session_state.h"
#include "sqlite_util.h"
#include "statement_cache.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korax::server {

class RoutineRegistry;

// A logged-in session: one SQLite connection with the schema files attached,
// the session's temp tables, the dialect's functions and the server routines.
// Statements keep a reference to their session: the session must outlive them.
class SessionImpl final : public Session
{
public:
    SessionImpl(const std::string &dataDir, const std::string &user);
    ~SessionImpl() override;

    std::unique_ptr<Statement> prepare(const std::string &oracleSql) override;
    std::string user() const override { return m_user; }
    std::string address() const override { return m_dataDir; }
    long long id() const override { return m_id; }
    void cancel() override;
    void setProgressHook(std::function<void()> hook) override;
    // A statement starts: an earlier cancel no longer counts.
    void startStatement() { m_cancelled.store(false); }
    bool cancelled() const { return m_cancelled.load(); }
    // ORA-03127 while the progress hook runs: the engine is in the middle of a
    // statement of this session and must not be used again until it returns.
    void requireIdle() const;

    sqlite3 *db() const { return m_db.get(); }
    ServerCatalogue &catalogue() { return m_catalogue; }
    SessionState &state() { return m_state; }
    const RoutineRegistry &routines() const { return *m_routines; }
    const dialect::Catalogue &translatorCatalogue() const { return m_translatorCatalogue; }

    // SYSDATE: the machine's clock plus the server's clock offset, read again
    // at the start of each statement.
    double now() const;
    void refreshClock();

    dialect::Catalogue::Columns columnsOf(const std::string &dottedLowerName);

    void setRole(const std::string &role, const std::string &password);

    // A statement of this text kept prepared, if any may serve now.
    std::optional<PreparedParts> takePrepared(const std::string &oracleSql);
    // Where a statement prepared now may be kept after its use; none inside a routine,
    // whose statements were allowed with the routine's rights, not the caller's.
    std::weak_ptr<StatementCache> statementCacheForNew() const;

    // Throws ORA-01116 naming the file when a schema file or the catalogue is no
    // longer the file this session opened (removed or replaced): what was written
    // there is lost, so no change may be reported as done.
    void requireOwnFiles() const;

    // The server's own routines read the plant's tables whatever the caller's
    // roles (definer's rights): statements they prepare go through this scope.
    class RoutineAccess
    {
    public:
        explicit RoutineAccess(SessionImpl &session) : m_session(session) { ++m_session.m_routineDepth; }
        ~RoutineAccess() { --m_session.m_routineDepth; }
        RoutineAccess(const RoutineAccess &) = delete;
        RoutineAccess &operator=(const RoutineAccess &) = delete;

    private:
        SessionImpl &m_session;
    };
    bool mayAccessSchema(const char *schema) const;

private:
    // SQLite's progress handler: runs the hook, then stops a cancelled statement.
    static int onProgress(void *self);

    std::string m_dataDir;
    std::string m_user;
    long long m_id;
    ServerCatalogue m_catalogue;
    // SET ROLE ... IDENTIFIED BY refused in a row in this session.
    AttemptCount m_roleAttempts;
    DbHandle m_db;
    SessionState m_state;
    const RoutineRegistry *m_routines;
    dialect::Catalogue m_translatorCatalogue;
    double m_clockOffset = 0;
    bool m_roleRequired = false;
    int m_routineDepth = 0;
    std::atomic<bool> m_cancelled{false};
    std::function<void()> m_progressHook;
    bool m_inProgressHook = false;
    std::map<std::string, dialect::Catalogue::Columns> m_columnsCache;
    std::unique_ptr<DialectHooks> m_dialectHooks;
    struct OpenedFile
    {
        std::string path;
        unsigned long long device;
        unsigned long long inode;
    };
    std::vector<OpenedFile> m_files;
    // Last, so that its statements are finalized before the connection closes. SQLite
    // checks access when it prepares: a change of roles empties it.
    std::shared_ptr<StatementCache> m_statements = std::make_shared<StatementCache>();
};

} // namespace korax::server
