#pragma once

// What Oracle's messages need from a PostgreSQL error text: the names and types it is
// about, in Oracle's spelling. PostgreSQL's own wording never leaves these functions.

#include <string>
#include <string_view>

namespace korax::server::pg {

// "expected NUMBER got CHAR" for the first two PostgreSQL types the text names
// ("column \"x\" is of type numeric but expression is of type text"); a type the text
// does not name is "-", as in Oracle's "expected - got DATE".
std::string expectedGot(std::string_view message);

// 'column "nao_existe" does not exist', 'column d.x does not exist' -> "NAO_EXISTE", "D"."X";
// empty when the text names no column.
std::string missingColumn(std::string_view message);

// 'function korax."Nao_Existe"(integer) does not exist' -> "KORAX"."Nao_Existe"; empty
// when the text names no function.
std::string missingFunction(std::string_view message);

// Oracle's spelling of a name PostgreSQL prints, each part in double quotes: upper case,
// or, with keepQuoted, the parts PostgreSQL quoted as written.
std::string oracleName(std::string_view printed, bool keepQuoted);

} // namespace korax::server::pg
