#pragma once

#include "korax/server/error.h"

#include <memory>
#include <string>

struct sqlite3;

namespace korax::server {

class SessionImpl;

// Where the engine meets the dialect's SQL functions and error mapping.
class DialectHooks
{
public:
    virtual ~DialectHooks() = default;
};

// Registers the dialect's SQL functions (SYSDATE, DECODE, NVL, TRUNC, ...) on a
// session's connection; the returned object must live as long as the connection.
std::unique_ptr<DialectHooks> installDialectFunctions(sqlite3 *db, SessionImpl &session);

// A SQLite error in Oracle's words.
Error dialectError(int rc, const std::string &message);

} // namespace korax::server
