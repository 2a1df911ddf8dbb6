#include "korax/server/init.h"

#include "backend_calls.h"

#include "demo_generator.h"
#include "numbers.h"
#include "pg_access.h"
#include "pg_connection.h"
#include "pg_demo_writer.h"
#include "pg_init.h"
#include "pg_oracle_functions.h"
#include "pg_routines.h"
#include "pg_schema.h"
#include "schema.h"

#include "dialect/ora_errors.h"

namespace korax::server {

namespace {

// The schema of pgcrypto, installed beside the server's private tables when the database
// has none yet. The name comes from the catalogue, quoted by the server.
std::string cryptSchema(pg::Connection &conn)
{
    if (!conn.value("SELECT 1 FROM pg_extension WHERE extname = 'pgcrypto'"))
        conn.exec(std::string("CREATE EXTENSION pgcrypto WITH SCHEMA ") + pg::kPrivateSchema);
    return *conn.value("SELECT quote_ident(n.nspname) FROM pg_extension e"
                       " JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pgcrypto'");
}

void requireNoServer(pg::Connection &conn)
{
    std::string names = "{" + std::string(pg::kPrivateSchema);
    for (const std::string &schema : schemaNames())
        names += "," + schema;
    names += "}";
    if (auto found = conn.value("SELECT min(nspname) FROM pg_namespace WHERE nspname = ANY ($1::text[])",
                                {names}))
        throw oraError(Ora::CreateDatabaseFailed,
                       {"the database already holds the schema " + *found + " of a server"});
}

// Runs a change of the server's settings as its owner, in one transaction.
template<typename Change>
void changeServer(const std::string &server, Change change)
{
    pg::Connection conn(server);
    conn.exec("BEGIN");
    try {
        change(conn);
        conn.exec("COMMIT");
    } catch (...) {
        conn.rollback();
        throw;
    }
}

} // namespace

void initPgServer(const InitOptions &options)
{
    if (options.user.empty() || options.password.empty())
        throw oraError(Ora::MissingUserOrPassword, {"a user and its password are required"});
    if (options.rolePassword.empty())
        throw oraError(Ora::MissingUserOrPassword, {"the password of role KORAX_USER is required"});
    pg::Connection conn(options.server);
    // DDL is transactional on PostgreSQL: a failure anywhere leaves the database as it was.
    conn.exec("BEGIN");
    try {
        requireNoServer(conn);
        pg::createSchema(conn);
        pg::createOracleFunctions(conn);
        const std::string crypt = cryptSchema(conn);
        pg::createRoutines(conn, crypt);
        pg::createAccess(conn, options.rolePassword, crypt);
        pg::addPlantUser(conn, options.user, options.password);
        if (options.demo) {
            pg::PgDemoWriter writer(conn);
            demo::writeDemoData(writer, demo::demoOptionsOf(options));
        }
        pg::createIndexes(conn);
        pg::advanceKeys(conn);
        conn.exec("COMMIT");
    } catch (...) {
        conn.rollback();
        throw;
    }
    conn.exec("ANALYZE");
}

void pg::createUser(const std::string &server, const std::string &user, const std::string &password)
{
    changeServer(server, [&](pg::Connection &conn) { pg::addPlantUser(conn, user, password); });
}

std::optional<std::string> pg::setting(const std::string &server, const std::string &name)
{
    pg::Connection conn(server);
    return conn.value(std::string("SELECT valor FROM ") + pg::kPrivateSchema + ".configuracao WHERE nome = $1",
                      {name});
}

void pg::setSetting(const std::string &server, const std::string &name, const std::string &value)
{
    changeServer(server, [&](pg::Connection &conn) {
        conn.exec(std::string("UPDATE ") + pg::kPrivateSchema + ".configuracao SET valor = $2 WHERE nome = $1",
                  {name, value});
        if (name == "role_required")
            pg::grantPlantDeletes(conn, value != "1");
    });
}

} // namespace korax::server
