#include "dialect_bridge.h"

#include "sqlite/errors.h"
#include "sqlite/functions.h"
#include "session_impl.h"
#include "sqlite_util.h"

#include <sqlite3.h>

namespace korax::server {

namespace {

// What the dialect's functions read of the session.
class SessionFunctionContext final : public DialectHooks, public sqlite::FunctionContext
{
public:
    explicit SessionFunctionContext(SessionImpl &session) : m_session(session) {}
    std::string user() const override { return m_session.user(); }
    std::string nlsDateFormat() const override { return m_session.state().nlsDateFormat; }
    double now() const override { return m_session.now(); }
    std::string nlsNumericCharacters() const override { return m_session.state().nlsNumericCharacters; }
    bool linguisticSort() const override { return m_session.state().nlsSort != "BINARY"; }

private:
    SessionImpl &m_session;
};

} // namespace

std::unique_ptr<DialectHooks> installDialectFunctions(sqlite3 *db, SessionImpl &session)
{
    auto context = std::make_unique<SessionFunctionContext>(session);
    if (!sqlite::registerFunctions(db, context.get()))
        throw oraError(Ora::InternalError, {"dialect functions"});
    return context;
}

Error dialectError(int rc, const std::string &message,
                   const std::function<std::string(std::string_view)> &schemaOf)
{
    return sqlite::fromSqlite(rc, message.c_str(), schemaOf);
}

} // namespace korax::server
