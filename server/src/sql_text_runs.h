#pragma once

#include <cstddef>
#include <string_view>

namespace korax::server {

// Runs of an engine's statement text that hold no parameter, for the readers that renumber them.

// The end of a quoted run starting at `from` (its opening character) and closed by `close`:
// a doubled closing quote stands for one (not for ']'); with backslashes, a backslash takes
// the next character too (PostgreSQL's E'' literals).
std::size_t quotedEnd(std::string_view s, std::size_t from, char close, bool backslashes = false);

// The end of a "--" or "/* */" comment starting at `from`, or `from` when none starts there.
std::size_t commentEnd(std::string_view s, std::size_t from);

} // namespace korax::server
