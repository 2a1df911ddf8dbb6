#include "pg_session.h"

#include "korax/server/pg_server.h"

#include "catalogue.h"
#include "pg_access.h"
#include "pg_routines.h"
#include "pg_statement.h"

#include <libpq-fe.h>

#include <atomic>

namespace korax::server::pg {

namespace {

std::atomic<long long> s_nextSessionId{1};

} // namespace

PgSession::PgSession(const std::string &server, const std::string &user, const std::string &password)
    : m_conn(server, user.empty() ? std::string() : plantUserName(user), password)
    , m_server(server)
    , m_id(s_nextSessionId++)
{
    m_user = upperAscii(*m_conn.value("SELECT current_user"));
    m_cancel = PQgetCancel(m_conn.get());
    // A database without the server's routines is still reachable for plain statements.
    if (m_conn.value("SELECT to_regprocedure('korax.start_session()')"))
        m_conn.exec("SELECT korax.start_session()");
}

PgSession::~PgSession()
{
    if (m_cancel)
        PQfreeCancel(m_cancel);
}

std::unique_ptr<Statement> PgSession::prepare(const std::string &sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

void PgSession::cancel()
{
    // PQcancel is safe from a signal handler; with no statement running the server ignores it.
    char error[256];
    if (m_cancel)
        PQcancel(m_cancel, error, sizeof error);
}

void PgSession::progress()
{
    if (!m_progress || m_inProgress)
        return;
    m_inProgress = true;
    try {
        m_progress();
    } catch (...) {
    }
    m_inProgress = false;
}

std::string PgSession::nextStatementName()
{
    return "korax_" + std::to_string(++m_statements);
}

void PgSession::keepPendingFindings(const std::string &detail)
{
    const std::string marker = kPendingMarker;
    if (detail.rfind(marker, 0) != 0)
        return;
    m_conn.exec("SELECT korax_fis.pkg_inconsistencia_contabil__guarda_pendentes($1)",
                {detail.substr(marker.size())});
}

} // namespace korax::server::pg

namespace korax::server {

std::unique_ptr<Session> loginPg(const std::string &server, const std::string &user,
                                 const std::string &password)
{
    return std::make_unique<pg::PgSession>(server, user, password);
}

} // namespace korax::server
