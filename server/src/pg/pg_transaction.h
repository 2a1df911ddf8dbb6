#pragma once

#include <string>

namespace korax::server::pg {

class PgSession;

// A transaction of the session's connection: BEGIN when made, COMMIT by commit(); one left
// without a commit (an exception on its way) is rolled back.
class Transaction
{
public:
    explicit Transaction(PgSession &session);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    PgSession &m_session;
    bool m_done = false;
};

// A savepoint inside the open transaction: released by release(), rolled back to when left
// otherwise, the rest of the transaction (and its open cursors) kept. Savepoints nest.
class Savepoint
{
public:
    Savepoint(PgSession &session, std::string name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // `then`: a command to run in the same trip to the server after the release.
    void release(const std::string &then = {});

private:
    PgSession &m_session;
    std::string m_name;
    bool m_done = false;
};

// A query's read through a cursor of its own. While any read is open, the reads share a
// transaction, begun by the first; the last to end commits it. Made before the cursor is
// declared; when it ends, the cursor is closed if it was declared.
class Read
{
public:
    explicit Read(PgSession &session);
    ~Read();
    Read(const Read &) = delete;
    Read &operator=(const Read &) = delete;

    const std::string &cursor() const { return m_cursor; }
    void declared() { m_declared = true; }
    // The cursor is gone already (a commit ended it): nothing to close.
    void closed() { m_declared = false; }

private:
    PgSession &m_session;
    std::string m_cursor;
    bool m_declared = false;
};

} // namespace korax::server::pg
