#pragma once

#include <string>

namespace korax::server::pg {

class Connection;

// The server's routines in PL/pgSQL, under the names the embedded server registers: a
// package routine schema.package.routine is the function or procedure package__routine of
// its schema (korax_pcp.pkg_inventario__ppl_saldo_anterior). Besides them:
//   korax.start_session()        the connection's private tables (KORAX_SESSION,
//                                 INCONSISTENCIA_CONTABILIZACAO and the pending findings)
//   korax.sysdate()              the server clock with its offset setting
//   korax.set_role(role, pw)     SET ROLE ... IDENTIFIED BY: the role's bcrypt hash checked
//   korax.role_enabled(role)     whether this connection enabled the role
//   korax.check_plant_access()   the plant tables' row check: ORA-00942 when the server
//                                 requires the role and this connection has not enabled it
//   korax_fis.pkg_inconsistencia_contabil__guarda_pendentes(json)
//                                 keeps the findings a failed posting reported (the client
//                                 calls it after the failure, outside the failed statement)
// `cryptSchema` is the quoted schema of pgcrypto's crypt().
void createRoutines(Connection &conn, const std::string &cryptSchema);

// The marker before the findings in the DETAIL of a failed posting.
inline constexpr const char *kPendingMarker = "korax-pendente:";

} // namespace korax::server::pg
