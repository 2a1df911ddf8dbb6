#pragma once

#include <korax/server/statement.h>

#include <ostream>

namespace korax::server::tool {

// Fetches every row of an executed query and prints them as an aligned table
// under a header of column names. Returns the number of rows.
long long printResultTable(Statement &query, std::ostream &out);

// A value as the table shows it: dates as dd/mm/yyyy [hh:mm:ss], numbers in
// their shortest exact form, NULL as nothing.
std::string displayText(const Value &value);

} // namespace korax::server::tool
