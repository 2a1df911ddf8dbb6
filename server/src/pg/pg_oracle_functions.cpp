#include "pg_oracle_functions.h"

#include "pg_connection.h"
#include "pg_sql_text.h"

#include "pg/pg_sql.h"

namespace korax::server::pg {

void createOracleFunctions(Connection &conn)
{
    conn.exec("CREATE SCHEMA korax_ora");
    conn.exec("GRANT USAGE ON SCHEMA korax_ora TO PUBLIC");
    // Each file after the ones its functions build on: text read as a date needs the
    // conversions, and the text conversions need to_date.
    for (const std::string_view source : {sql::kOraSettings, sql::kOraConversions, sql::kOraDateModel,
                                          sql::kOraTextConversions, sql::kOraNumbers, sql::kOraTexts,
                                          sql::kOraCharacters, sql::kOraDates, sql::kOraCalendar,
                                          sql::kOraNumberModel})
        conn.exec(sqlText(source));
}

} // namespace korax::server::pg
