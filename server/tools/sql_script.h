#pragma once

#include <istream>
#include <string>
#include <vector>

namespace korax::server::tool {

// One statement of a script, without its terminator, and the line it starts on.
struct ScriptStatement
{
    std::string text;
    int line = 0;
};

struct Script
{
    std::vector<ScriptStatement> statements;
    // Text after the last terminator that is not only blanks and comments: a statement
    // the script never ended. Its first line, 0 when there is none.
    int unendedLine = 0;
};

// Splits a script as SQL*Plus does: a statement ends with ';' at the end of a line, a
// block (BEGIN or DECLARE ...) with a line holding only '/', which also ends any
// statement. Quotes and comments are read, so a ';' inside them ends nothing.
Script splitScript(std::istream &in);

} // namespace korax::server::tool
