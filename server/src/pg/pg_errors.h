#pragma once

#include "korax/server/error.h"

#include <string>

namespace korax::server::pg {

// What a PostgreSQL error says, as the server's error catalogue says it.
struct ErrorFields
{
    std::string sqlState;
    std::string message;
    std::string detail;
    std::string schema;
    std::string table;
    std::string column;
    std::string constraint;
};

Error oraErrorOf(const ErrorFields &fields);

} // namespace korax::server::pg
