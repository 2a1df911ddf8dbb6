#pragma once

#include "korax/db/export.h"

#include <functional>

namespace korax::db {

// What runs now and then while a statement of any connection runs, on the thread
// running it; `cancel` stops that statement (it fails with ORA-01013). The user
// interface sets it once at start to show the wait cursor and let Esc cancel a
// long statement. Set it before statements run; empty by default.
using StatementProgressHandler = std::function<void(const std::function<void()> &cancel)>;

KORAX_DB_EXPORT void setStatementProgressHandler(StatementProgressHandler handler);
KORAX_DB_EXPORT const StatementProgressHandler &statementProgressHandler();

} // namespace korax::db
