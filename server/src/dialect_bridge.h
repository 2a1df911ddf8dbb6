#pragma once

#include "dialect/ora_errors.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// A SQLite error in Oracle's words; schemaOf names the schema of a table.
Error dialectError(int rc, const std::string &message,
                   const std::function<std::string(std::string_view)> &schemaOf = {});

} // namespace korax::server
