#pragma once

// A constraint's failure as Oracle words it for the statement that met it, on both
// engines: their messages do not tell an UPDATE from an INSERT, nor a DELETE from an
// INSERT.

#include "korax/server/error.h"

#include <string_view>

namespace korax::server {

// A NOT NULL column an UPDATE sets to NULL is ORA-01407 (not ORA-01400); a row a DELETE
// would leave children without is ORA-02292 (not ORA-02291). Any other error comes
// back as it is. engineSql: the statement as the engine ran it.
Error dmlError(const Error &error, std::string_view engineSql);

} // namespace korax::server
