#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korax::server {

// A translated statement with its numbered parameters (?n) made anonymous (?).
// SQLite looks a numbered parameter up in a list as it codes the statement, so
// a statement with thousands of binds would prepare in quadratic time; anonymous
// ones cost nothing. slots[k] is the bind (0-based) of the k-th parameter.
struct PositionalSql
{
    std::string sql;
    std::vector<std::size_t> slots;
};

// Reads the text as SQLite does: nothing inside quotes, brackets or comments is
// a parameter. Throws Error on a bare "?", which the translator never writes.
PositionalSql positionalSql(std::string_view sqliteText);

} // namespace korax::server
