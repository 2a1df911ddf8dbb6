#include "pg_routines.h"

#include "pg_connection.h"
#include "pg_schema.h"
#include "pg_sql_text.h"

#include "pg/pg_sql.h"
#include "schema.h"

#include <cctype>

namespace korax::server::pg {

namespace {

std::string lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Temporary tables are created by the connection's own user: they are its to read and write.
std::string startSession()
{
    std::string body;
    for (const SessionTable &table : sessionTables()) {
        const std::string name = lower(table.name);
        body += "  IF to_regclass('pg_temp." + name + "') IS NULL THEN\n"
                "    CREATE TEMP TABLE " + name + " (" + postgresDdl(table.columns) + ");\n"
                "  END IF;\n";
    }
    body += "  IF to_regclass('pg_temp.korax_inconsistencia_pendente') IS NULL THEN\n"
            // The findings as the posting gave them: their lengths are checked when
            // grava_inconsistencia writes them into the session table.
            "    CREATE TEMP TABLE korax_inconsistencia_pendente (ordem BIGSERIAL,"
            " codigo_empresa BIGINT, data TIMESTAMP, chave BIGINT, especie TEXT, documento TEXT,"
            " descricao_erro TEXT);\n"
            "  END IF;\n";
    return "CREATE FUNCTION korax.start_session() RETURNS void LANGUAGE plpgsql"
           " SET search_path = pg_catalog, pg_temp AS $f$\nBEGIN\n" + body + "END\n$f$";
}

} // namespace

void createRoutines(Connection &conn, const std::string &cryptSchema)
{
    conn.exec(startSession());
    for (const std::string_view source : {sql::kSysdate, sql::kSessionSettings, sql::kMensagemErro,
                                          sql::kInconsistencias, sql::kSaldoAnterior})
        conn.exec(sqlText(source));
    conn.exec(sqlText(sql::kRoleRoutines, {{"crypt", cryptSchema}}));
    conn.exec(sqlText(sql::kStorageVersion, {{"version", std::to_string(kStorageVersion)}}));
}

} // namespace korax::server::pg
