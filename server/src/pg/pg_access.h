#pragma once

#include <string>

namespace korax::server::pg {

class Connection;

// The PostgreSQL role that holds this database's plant privileges, named after the database
// ("korax_user_" + its name): roles are the cluster's, so a user of one plant database is
// never a member of another's. A name past PostgreSQL's 63 bytes is refused (ORA-01501),
// since the server would cut it short and two databases could meet in one role.
std::string plantRoleName(Connection &conn);

// The plant role, which alone may connect to the database and make temporary tables; its
// privileges on every column of the plant's tables (column privileges only: PostgreSQL
// lets whoever holds a table's UPDATE, DELETE or TRUNCATE lock it in any mode); the row
// check on every plant table; the password hash of the role KORAX_USER (bcrypt, made by
// the server from a bound value), the error messages and the settings. `cryptSchema` is
// the quoted schema of pgcrypto. A role of that name left by an earlier server: ORA-01501.
void createAccess(Connection &conn, const std::string &rolePassword, const std::string &cryptSchema);

// DELETE on the plant's tables is a table privilege, which also lets its holder LOCK the
// table: the plant role holds it only while the server does not require KORAX_USER.
void grantPlantDeletes(Connection &conn, bool granted);

// A plant user: a PostgreSQL login role (its name in lower case) with a SCRAM verifier made
// on this side, member of the plant role. An existing role: ORA-01920.
void addPlantUser(Connection &conn, const std::string &user, const std::string &password);

// Plant users log in with their name in lower case, as PostgreSQL folds unquoted names.
std::string plantUserName(const std::string &user);

} // namespace korax::server::pg
