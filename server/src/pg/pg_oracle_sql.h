#pragma once

// Pieces of the korax_ora functions' SQL: how they raise Oracle's errors, and the date model reader.

#include "dialect/ora_errors.h"

#include <string>

namespace korax::server::pg {

// RAISE of an Oracle error with the server's own text of it.
inline std::string raise(Ora code, const char *sqlState)
{
    std::string text = oraError(code).what();
    std::string quoted;
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return "RAISE EXCEPTION USING MESSAGE = '" + quoted + "', ERRCODE = '" + sqlState + "'";
}

// The PL/pgSQL of korax_ora.to_date: text read in an Oracle date model, as the embedded
// server's model reader reads it (the same elements, defaults and errors).
std::string dateModelReader();

} // namespace korax::server::pg
