#pragma once

#include "korax/db/export.h"

#include <QString>

namespace korax::db {

// "SET ROLE <role> IDENTIFIED BY "<password>"". The server takes no bind in this statement,
// so the password travels as a quoted identifier: one holding a double quote or a control
// character could not be sent as itself and is refused, as is an empty one (not configured).
KORAX_DB_EXPORT QString enableRoleStatement(const QString &role, const QString &password);

} // namespace korax::db
