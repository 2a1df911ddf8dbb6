#pragma once

#include <korax/server/statement.h>

#include <ostream>

namespace korax::server::tool {

// table: aligned columns under a ruled header, for people; tsv and csv: a header line of
// column names, then a line per row, NULL as an empty field, for programs. tsv writes a
// tab, newline, carriage return or backslash inside a value as \t \n \r \\; csv quotes a
// field holding a comma, quote or line break (RFC 4180).
enum class ResultFormat { Table, Tsv, Csv };

// Fetches every row of an executed query and prints them in `format`; numbers are written
// with `decimal` as the decimal character (the session's, as TO_CHAR writes them).
// Returns the number of rows.
long long printResult(Statement &query, std::ostream &out, ResultFormat format, char decimal = '.');

// A value as the table shows it: dates as dd/mm/yyyy [hh:mm:ss], numbers in
// their shortest exact form, NULL as nothing.
std::string displayText(const Value &value, char decimal = '.');

} // namespace korax::server::tool
