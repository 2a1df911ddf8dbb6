#pragma once

#include <map>
#include <string>
#include <string_view>

namespace korax::server::pg {

// The text of one of the server's .sql files (pg_sql.h), ready to run. In it
//   {{raise Name SQLSTATE}}  raises the Oracle error Ora::Name with the server's own text
//   {{message Name}}         that text as an SQL literal, its %1 left in for replace()
//   {{name}}                 is the value `values` gives for name
// An unknown error or name is a fault of the file: std::logic_error.
std::string sqlText(std::string_view source, const std::map<std::string, std::string> &values = {});

} // namespace korax::server::pg
