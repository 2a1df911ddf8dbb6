#include "pg_oracle_functions.h"

#include "pg_connection.h"
#include "pg_sql_text.h"

#include "pg/pg_sql.h"

#include "dialect/ora_errors.h"

#include <cstdio>

namespace korax::server::pg {

namespace {

// The catalogue's text of a code as an SQL literal, its placeholders unfilled.
std::string catalogueLiteral(Ora code)
{
    std::string literal = "'";
    char number[16];
    std::snprintf(number, sizeof number, "ORA-%05d: ", static_cast<int>(code));
    const std::string text = number + std::string(oraText(code));
    for (const char c : text) {
        literal += c;
        if (c == '\'')
            literal += c;
    }
    return literal + "'";
}

} // namespace

void createOracleFunctions(Connection &conn)
{
    conn.exec("CREATE SCHEMA korax_ora");
    conn.exec("GRANT USAGE ON SCHEMA korax_ora TO PUBLIC");
    // Each file after the ones its functions build on: text read as a date needs the
    // conversions, and the text conversions need to_date.
    for (const std::string_view source : {sql::kOraSettings, sql::kOraConversions, sql::kOraDateModel,
                                          sql::kOraTextConversions, sql::kOraDateLanguage, sql::kOraNumbers,
                                          sql::kOraTexts, sql::kOraCharacters, sql::kOraDates,
                                          sql::kOraCalendar, sql::kOraNumberModel})
        conn.exec(sqlText(source));
    // the catalogue's text for a code outside -20999..-20000, its number filled in by the procedure
    conn.exec(sqlText(sql::kOraRaise, {{"out of range", catalogueLiteral(Ora::RaiseNumberOutOfRange)}}));
    // the column and both lengths filled in by the function
    conn.exec(sqlText(sql::kOraStored, {{"value too large", catalogueLiteral(Ora::ValueTooLarge)}}));
}

} // namespace korax::server::pg
