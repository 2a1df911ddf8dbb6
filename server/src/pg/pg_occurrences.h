#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korax::server::pg {

// A statement's text with each place of a parameter made a parameter of its own ($1..$k in
// the order of the text), so each place is typed by what stands around it, as Oracle
// converts a bind's value for each place it is used in. slots[k] is the bind (0-based, as
// numbered in the text given) of parameter k + 1.
struct OccurrenceSql
{
    std::string sql;
    std::vector<std::size_t> slots;
};

// Reads the text as PostgreSQL does: nothing inside quotes or comments is a parameter. A
// text with more places than PostgreSQL takes parameters keeps its own numbering, the
// places of one bind sharing its parameter, and slots is empty.
OccurrenceSql occurrenceSql(std::string_view postgresText);

} // namespace korax::server::pg
