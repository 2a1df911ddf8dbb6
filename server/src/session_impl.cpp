#include "session_impl.h"

#include "backend_calls.h"
#include "clock.h"
#include "routines.h"
#include "schema.h"
#include "statement_impl.h"
#include "storage.h"

#include <sqlite3.h>

#include <atomic>

#include <sys/stat.h>

namespace korax::server {

namespace {

std::atomic<long long> s_nextSessionId{1};

int authorize(void *session, int action, const char *, const char *, const char *schema, const char *)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return static_cast<SessionImpl *>(session)->mayAccessSchema(schema) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

} // namespace

namespace {

bool identify(const std::string &path, unsigned long long &device, unsigned long long &inode)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

// SQLite asks every few thousand steps whether to go on.
} // namespace

int SessionImpl::onProgress(void *self)
{
    auto *session = static_cast<SessionImpl *>(self);
    if (session->m_progressHook && !session->m_inProgressHook) {
        session->m_inProgressHook = true;
        try {
            session->m_progressHook();
        } catch (...) {
        }
        session->m_inProgressHook = false;
    }
    return session->m_cancelled.load() ? 1 : 0;
}

SessionImpl::SessionImpl(const std::string &dataDir, const std::string &user)
    : m_dataDir(dataDir)
    , m_user(upperAscii(user))
    , m_id(s_nextSessionId++)
    , m_catalogue(dataDir)
    , m_db(openDatabase(":memory:", true))
    , m_routines(&routineRegistry())
{
    sqlite3 *db = m_db.get();
    exec(db, "PRAGMA foreign_keys = ON; PRAGMA temp_store = MEMORY;");
    for (const std::string &schema : schemaNames()) {
        StmtHandle attach = korax::server::prepare(db, "ATTACH DATABASE ?1 AS " + schema);
        bindText(attach.get(), 1, schemaPath(dataDir, schema));
        step(db, attach.get());
        OpenedFile file{schemaPath(dataDir, schema), 0, 0};
        if (identify(file.path, file.device, file.inode))
            m_files.push_back(std::move(file));
    }
    OpenedFile catalogueFile{cataloguePath(dataDir), 0, 0};
    if (identify(catalogueFile.path, catalogueFile.device, catalogueFile.inode))
        m_files.push_back(std::move(catalogueFile));
    createSessionTables(db);

    const RoutineRegistry *routines = m_routines;
    m_translatorCatalogue.isRoutine = [routines](const std::string &name) {
        return routines->isRoutine(name);
    };
    m_translatorCatalogue.isSessionTable = [](const std::string &name) {
        return isSessionTable(name);
    };
    m_translatorCatalogue.columnsOf = [this](const std::string &name) { return columnsOf(name); };
    m_dialectHooks = installDialectFunctions(db, *this);
    registerRoutines(db, *this);
    refreshClock();
    m_roleRequired = m_catalogue.setting("role_required").value_or("0") == "1";
    sqlite3_set_authorizer(db, authorize, this);
    sqlite3_progress_handler(db, 1000, &SessionImpl::onProgress, this);
}

void SessionImpl::cancel()
{
    m_cancelled.store(true);
}

void SessionImpl::requireIdle() const
{
    if (m_inProgressHook)
        throw oraError(Ora::OperationActive);
}

void SessionImpl::setProgressHook(std::function<void()> hook)
{
    m_progressHook = std::move(hook);
}

SessionImpl::~SessionImpl() = default;

std::unique_ptr<Statement> SessionImpl::prepare(const std::string &oracleSql)
{
    requireIdle();
    return std::make_unique<StatementImpl>(*this, oracleSql);
}

std::optional<PreparedParts> SessionImpl::takePrepared(const std::string &oracleSql)
{
    if (m_routineDepth > 0)
        return std::nullopt;
    return m_statements->take(oracleSql);
}

std::weak_ptr<StatementCache> SessionImpl::statementCacheForNew() const
{
    if (m_routineDepth > 0)
        return {};
    return m_statements;
}

dialect::Catalogue::Columns SessionImpl::columnsOf(const std::string &dottedLowerName)
{
    if (const auto it = m_columnsCache.find(dottedLowerName); it != m_columnsCache.end())
        return it->second;
    dialect::Catalogue::Columns columns;
    if (m_routines->isRoutine(dottedLowerName)) {
        columns = tableFunctionColumns(dottedLowerName);
    } else {
        std::string schema;
        std::string table = dottedLowerName;
        if (const auto dot = dottedLowerName.find('.'); dot != std::string::npos) {
            schema = isSessionTable(dottedLowerName) ? "temp" : dottedLowerName.substr(0, dot);
            table = dottedLowerName.substr(dot + 1);
        }
        StmtHandle info = korax::server::prepare(m_db.get(),
                                                 "SELECT name, type FROM pragma_table_info(?1, ?2)");
        bindText(info.get(), 1, table);
        if (!schema.empty())
            bindText(info.get(), 2, schema);
        try {
            while (step(m_db.get(), info.get())) {
                const std::string type = upperAscii(columnText(info.get(), 1));
                // CHAR(n) and NCHAR(n), not VARCHAR2: Oracle's blank-padded text
                const bool blankPadded = type.starts_with("CHAR") || type.starts_with("NCHAR");
                columns.emplace_back(columnText(info.get(), 0), type.find("DATE") != std::string::npos,
                                     type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos
                                         || type.find("TEXT") != std::string::npos,
                                     blankPadded, dialect::declaredType(type));
            }
        } catch (const Error &) {
            columns.clear(); // unknown schema: the statement itself reports it
        }
    }
    // Schema changes are not expected while a session runs; unknown tables are not cached.
    if (!columns.empty())
        m_columnsCache.emplace(dottedLowerName, columns);
    return columns;
}

double SessionImpl::now() const
{
    return localNowDayCount() + m_clockOffset;
}

void SessionImpl::refreshClock()
{
    m_clockOffset = m_catalogue.clockOffsetDays();
}

void SessionImpl::requireOwnFiles() const
{
    for (const OpenedFile &file : m_files) {
        unsigned long long device = 0, inode = 0;
        const bool present = identify(file.path, device, inode);
        if (!present || device != file.device || inode != file.inode)
            throw oraError(Ora::CannotOpenFile, {"'" + file.path + "'", std::string("the file was ")
                                                                      + (present ? "replaced" : "removed")
                                                                      + " while the server had it open; the change was not saved"});
    }
}

bool SessionImpl::mayAccessSchema(const char *schema) const
{
    if (!m_roleRequired || m_routineDepth > 0 || !schema
        || m_state.enabledRoles.count("KORAX_USER"))
        return true;
    for (const std::string &name : schemaNames()) {
        if (name == schema)
            return false;
    }
    return true; // temp (session tables, DUAL) and main
}

void SessionImpl::setRole(const std::string &role, const std::string &password)
{
    const std::string name = upperAscii(role);
    switch (m_catalogue.verifyRole(name, password)) {
    case ServerCatalogue::RoleCheck::Enabled:
        m_roleAttempts.accepted();
        m_state.enabledRoles.insert(name);
        m_statements->clear();
        return;
    case ServerCatalogue::RoleCheck::UnknownRole:
        // Guessing names is an attempt too.
        m_roleAttempts.refused();
        throw oraError(Ora::RoleDoesNotExist, {name});
    case ServerCatalogue::RoleCheck::WrongPassword:
        m_roleAttempts.refused();
        throw oraError(Ora::InvalidRolePassword, {name});
    }
}

std::unique_ptr<Session> embedded::login(const std::string &dataDir, const std::string &user,
                                         const std::string &password)
{
    requireServer(dataDir);
    {
        ServerCatalogue catalogue(dataDir);
        if (!catalogue.verifyUser(user, password))
            throw oraError(Ora::LogonDenied);
        requireStorageVersion(catalogue.setting("storage_version"), "'" + cataloguePath(dataDir) + "'");
    }
    return std::make_unique<SessionImpl>(dataDir, user);
}

void executeSql(Session &session, const std::string &oracleSql)
{
    session.prepare(oracleSql)->execute();
}

} // namespace korax::server
