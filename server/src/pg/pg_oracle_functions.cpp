#include "pg_oracle_functions.h"

#include "pg_connection.h"
#include "pg_sql_text.h"

#include "pg/pg_sql.h"

#include "dialect/ora_errors.h"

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
    // the catalogue's text for a code outside -20999..-20000, its number filled in by the procedure
    std::string outOfRange = "'";
    const std::string text = "ORA-" + std::to_string(static_cast<int>(Ora::RaiseNumberOutOfRange)) + ": "
        + oraText(Ora::RaiseNumberOutOfRange);
    for (const char c : text) {
        outOfRange += c;
        if (c == '\'')
            outOfRange += c;
    }
    conn.exec(sqlText(sql::kOraRaise, {{"out of range", outOfRange + "'"}}));
}

} // namespace korax::server::pg
