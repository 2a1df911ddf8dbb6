#include "pg_transaction.h"

#include "pg_session.h"

#include <libpq-fe.h>

namespace korax::server::pg {

Transaction::Transaction(PgSession &session) : m_session(session)
{
    m_session.simple("BEGIN");
}

Transaction::~Transaction()
{
    if (!m_done)
        m_session.connection().rollback();
}

void Transaction::commit()
{
    m_session.simple("COMMIT");
    m_done = true;
}

Savepoint::Savepoint(PgSession &session, std::string name) : m_session(session), m_name(std::move(name))
{
    m_session.simple("SAVEPOINT " + m_name);
}

Savepoint::~Savepoint()
{
    if (m_done)
        return;
    // The error on its way is the one to report; a broken connection fails here too.
    try {
        m_session.connection().exec("ROLLBACK TO SAVEPOINT " + m_name);
    } catch (const Error &) {
    }
}

void Savepoint::release(const std::string &then)
{
    m_session.simple("RELEASE SAVEPOINT " + m_name + (then.empty() ? "" : "; " + then));
    m_done = true;
}

Read::Read(PgSession &session) : m_session(session)
{
    if (PQtransactionStatus(m_session.connection().get()) == PQTRANS_IDLE)
        m_session.simple("BEGIN");
    m_cursor = "korax_c" + std::to_string(++m_session.m_cursors);
    ++m_session.m_openCursors;
}

Read::~Read()
{
    const int open = --m_session.m_openCursors;
    std::string sql = m_declared ? "CLOSE " + m_cursor : std::string();
    // A read inside a write (a block's SELECT of a value) leaves the transaction to the write,
    // which commits or undoes it as a whole.
    if (open == 0 && m_session.m_writing == 0 && PQtransactionStatus(m_session.connection().get()) == PQTRANS_INTRANS)
        sql += std::string(sql.empty() ? "" : "; ") + "COMMIT";
    // The session may be gone with its connection: nothing left to close then.
    try {
        if (!sql.empty())
            m_session.simple(sql);
    } catch (const Error &) {
    }
}

} // namespace korax::server::pg
