#include "pg_access.h"

#include "catalogue.h"
#include "error_messages.h"
#include "pg_connection.h"
#include "pg_schema.h"
#include "schema.h"

#include "dialect/ora_errors.h"

#include <cctype>

namespace korax::server::pg {

std::string plantUserName(const std::string &user)
{
    std::string name = user;
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string plantRoleName(Connection &conn)
{
    const std::string name = "korax_user_" + *conn.value("SELECT current_database()");
    if (name.size() > 63)
        throw oraError(Ora::CreateDatabaseFailed,
                       {"the database's name is too long for the role of its plant users (" + name
                        + " would pass PostgreSQL's 63 bytes)"});
    return name;
}

namespace {

// Every column of a table, quoted, for column privileges.
std::string columnsOf(Connection &conn, const std::string &table)
{
    return *conn.value("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute"
                       " WHERE attrelid = $1::regclass AND attnum > 0 AND NOT attisdropped",
                       {table});
}

} // namespace

void grantPlantDeletes(Connection &conn, bool granted)
{
    const std::string role = conn.identifier(plantRoleName(conn));
    for (const std::string &table : plantTables())
        conn.exec((granted ? "GRANT DELETE ON " : "REVOKE DELETE ON ") + table + (granted ? " TO " : " FROM ")
                  + role);
}

void createAccess(Connection &conn, const std::string &rolePassword, const std::string &cryptSchema)
{
    if (rolePassword.empty())
        throw oraError(Ora::MissingUserOrPassword, {"the password of role KORAX_USER is required"});
    const std::string name = plantRoleName(conn);
    // An old role of this name may still have the members of a server that was here before.
    if (conn.value("SELECT 1 FROM pg_roles WHERE rolname = $1", {name}))
        throw oraError(Ora::CreateDatabaseFailed,
                       {"the role " + name + " exists already (left by an earlier server of a database of"
                        " this name?): drop it, or choose another database"});
    const std::string role = conn.identifier(name);
    const std::string database = conn.identifier(*conn.value("SELECT current_database()"));
    conn.exec("CREATE ROLE " + role + " NOLOGIN");
    conn.exec("REVOKE CONNECT, TEMPORARY ON DATABASE " + database + " FROM PUBLIC");
    conn.exec("GRANT CONNECT, TEMPORARY ON DATABASE " + database + " TO " + role);
    for (const std::string &schema : schemaNames()) {
        conn.exec("GRANT USAGE ON SCHEMA " + schema + " TO " + role);
        conn.exec("GRANT USAGE ON ALL SEQUENCES IN SCHEMA " + schema + " TO " + role);
        conn.exec("REVOKE EXECUTE ON ALL ROUTINES IN SCHEMA " + schema + " FROM PUBLIC");
        conn.exec("GRANT EXECUTE ON ALL ROUTINES IN SCHEMA " + schema + " TO " + role);
    }
    conn.exec("GRANT SELECT ON korax.dual TO " + role);
    for (const std::string &table : plantTables()) {
        const std::string columns = columnsOf(conn, table);
        // ctid: an UPDATE or DELETE limited by ROWNUM names the rows it changes by it.
        conn.exec("GRANT SELECT (" + columns + ", ctid), INSERT (" + columns + "), UPDATE (" + columns + ") ON "
                  + table + " TO " + role);
    }
    grantPlantDeletes(conn, true);
    // The owner (who runs this, and the routines with the owner's rights) passes unchecked.
    // The check is a subquery of its own: evaluated once per statement, not once per row.
    // It answers TRUE or raises; asked as IS NOT NULL, the planner counts it as keeping
    // nearly every row, where a bare boolean of unknown value would halve each table's rows
    // in its estimates (and a join of five tables would be planned for a thirtieth of them).
    for (const std::string &table : plantTables()) {
        conn.exec("ALTER TABLE " + table + " ENABLE ROW LEVEL SECURITY");
        conn.exec("CREATE POLICY korax_acesso ON " + table
                  + " USING ((SELECT korax.check_plant_access()) IS NOT NULL)"
                    " WITH CHECK ((SELECT korax.check_plant_access()) IS NOT NULL)");
    }
    conn.exec(std::string("INSERT INTO ") + kPrivateSchema + ".papel (nome, senha_hash) VALUES"
                  " ('KORAX_USER', " + cryptSchema + ".crypt($1, " + cryptSchema + ".gen_salt('bf', 10)))",
              {rolePassword});
    for (const auto &[code, message] : knownErrorMessages()) {
        conn.exec(std::string("INSERT INTO ") + kPrivateSchema
                      + ".mensagem_erro (codigo, mensagem) VALUES ($1, $2)",
                  {std::to_string(int(code)), std::string(message)});
    }
    conn.exec(std::string("INSERT INTO ") + kPrivateSchema
              + ".configuracao (nome, valor) VALUES ('clock_offset_days', '0'), ('role_required', '0')");
}

void addPlantUser(Connection &conn, const std::string &user, const std::string &password)
{
    if (user.empty() || password.empty())
        throw oraError(Ora::MissingUserOrPassword);
    const std::string name = plantUserName(user);
    if (conn.value("SELECT 1 FROM pg_roles WHERE rolname = $1", {name}))
        throw oraError(Ora::NameConflict, {upperAscii(user)});
    const std::string role = plantRoleName(conn);
    if (!conn.value("SELECT 1 FROM pg_roles WHERE rolname = $1", {role}))
        throw oraError(Ora::CannotResolveServer, {"the database holds no server (its role " + role
                                                  + " is missing): run korax-server init first"});
    const std::string quoted = conn.identifier(name);
    // PostgreSQL takes no parameter in CREATE ROLE: the verifier, never the password, goes
    // into the text, quoted for this connection.
    conn.exec("CREATE ROLE " + quoted + " LOGIN PASSWORD "
              + conn.literal(conn.passwordVerifier(name, password)));
    conn.exec("GRANT " + conn.identifier(role) + " TO " + quoted);
}

} // namespace korax::server::pg
