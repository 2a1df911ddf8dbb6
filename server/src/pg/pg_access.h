#pragma once

#include <string>

namespace korax::server::pg {

class Connection;

// The PostgreSQL role that holds the plant's privileges: every plant user is a member of it.
inline constexpr const char *kPlantRole = "korax_user";

// Grants to the plant role, the row check on every plant table, the password hash of the
// role KORAX_USER (bcrypt, made by the server from a bound value), the error messages and
// the settings. `cryptSchema` is the quoted schema of pgcrypto.
void createAccess(Connection &conn, const std::string &rolePassword, const std::string &cryptSchema);

// A plant user: a PostgreSQL login role (its name in lower case) with a SCRAM verifier made
// on this side, member of the plant role. An existing role: ORA-01920.
void addPlantUser(Connection &conn, const std::string &user, const std::string &password);

// Plant users log in with their name in lower case, as PostgreSQL folds unquoted names.
std::string plantUserName(const std::string &user);

} // namespace korax::server::pg
