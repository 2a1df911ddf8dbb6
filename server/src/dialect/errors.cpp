#include "errors.h"

#include "tokenizer.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace korax::server::dialect {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "t.c" -> "\"T\".\"C\""
std::string quotedParts(std::string_view dotted)
{
    std::string r;
    size_t start = 0;
    for (;;) {
        const size_t dot = dotted.find('.', start);
        const std::string_view part = dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start);
        r += (r.empty() ? "\"" : ".\"") + toUpperAscii(part) + "\"";
        if (dot == std::string_view::npos)
            return r;
        start = dot + 1;
    }
}

} // namespace

Error fromSqlite(int rc, const char *message)
{
    const std::string_view msg = message ? message : "";
    if (startsWith(msg, "ORA-") && msg.size() > 10 && msg[9] == ':') {
        const int code = std::atoi(std::string(msg.substr(4, 5)).c_str());
        std::string_view text = msg.substr(10);
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        return Error(code, std::string(text));
    }
    if (startsWith(msg, "no such table") || startsWith(msg, "no such view"))
        return Error(942, "table or view does not exist");
    if (startsWith(msg, "no such column: "))
        return Error(904, quotedParts(msg.substr(16)) + ": invalid identifier");
    if (startsWith(msg, "no such function: "))
        return Error(904, quotedParts(msg.substr(18)) + ": invalid identifier");
    if (msg.find("has no column named ") != std::string_view::npos)
        return Error(904, quotedParts(msg.substr(msg.find("has no column named ") + 20)) + ": invalid identifier");
    if (startsWith(msg, "ambiguous column name"))
        return Error(918, "column ambiguously defined");
    if (startsWith(msg, "UNIQUE constraint failed: ") || startsWith(msg, "PRIMARY KEY constraint failed"))
        return Error(1, "unique constraint (" + toUpperAscii(msg.substr(msg.find(':') + 2)) + ") violated");
    if (startsWith(msg, "NOT NULL constraint failed: "))
        return Error(1400, "cannot insert NULL into (" + quotedParts(msg.substr(28)) + ")");
    if (startsWith(msg, "FOREIGN KEY constraint failed"))
        return Error(2291, "integrity constraint violated - parent key not found");
    if (startsWith(msg, "CHECK constraint failed"))
        return Error(2290, "check constraint (" + toUpperAscii(msg.substr(msg.find(':') == msg.npos ? msg.size() : msg.find(':') + 2)) + ") violated");
    if (msg == "incomplete input")
        return Error(936, "missing expression");
    if (msg.find("syntax error") != std::string_view::npos)
        return Error(933, "SQL command not properly ended");
    if (startsWith(msg, "wrong number of arguments"))
        return Error(909, "invalid number of arguments");
    if (startsWith(msg, "misuse of aggregate"))
        return Error(934, "group function is not allowed here");
    if (msg.find("do not have the same number of result columns") != std::string_view::npos)
        return Error(1789, "query block has incorrect number of result columns");
    if (msg.find("values for") != std::string_view::npos && msg.find("columns") != std::string_view::npos)
        return Error(msg.find("values for") < 4 ? 947 : 913, "too many values");
    // Limits of the engine a valid statement can reach.
    if (msg == "parser stack overflow" || startsWith(msg, "Expression tree is too large"))
        return Error(3001, "statement nested too deeply for the server: fewer levels of parentheses, "
                           "subqueries, CASE or NOT are needed");
    if (startsWith(msg, "too many terms in compound SELECT"))
        return Error(3001, "compound query has too many branches for the server");
    if (startsWith(msg, "too many SQL variables"))
        return Error(3001, "statement has too many distinct bind variables for the server");
    if (startsWith(msg, "too many arguments on function"))
        return Error(939, "too many arguments for function");
    if (startsWith(msg, "too many columns"))
        return Error(1792, "maximum number of columns in a table or view is 1000");
    if (rc == SQLITE_TOOBIG || startsWith(msg, "string or blob too big"))
        return Error(1489, "result of string concatenation is too long");
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || startsWith(msg, "database is locked"))
        return Error(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (rc == SQLITE_INTERRUPT || startsWith(msg, "interrupted"))
        return Error(1013, "user requested cancel of current operation");
    if (rc == SQLITE_READONLY)
        return Error(16000, "database or pluggable database open for read-only access");
    if (rc == SQLITE_NOMEM)
        return Error(4030, "out of process memory");
    return Error(600, "internal error code, arguments: [" + std::to_string(rc) + "], [" + std::string(msg) + "]");
}

} // namespace korax::server::dialect
