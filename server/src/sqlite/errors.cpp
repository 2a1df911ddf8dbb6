#include "errors.h"

#include "tokenizer.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace korax::server::sqlite {

using dialect::toUpperAscii;

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A routine's registered name (korax__pkg_korax__get_empresa) as written: dotted.
std::string demangled(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 1 < s.size() && s[i + 1] == '_') {
            r += '.';
            ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

// "t.c" -> "\"T\".\"C\""; a table function's registered name reads as its last part.
std::string quotedParts(std::string_view dotted)
{
    std::string r;
    size_t start = 0;
    for (;;) {
        const size_t dot = dotted.find('.', start);
        std::string_view part = dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start);
        const size_t mangled = part.rfind("__");
        if (mangled != std::string_view::npos)
            part.remove_prefix(mangled + 2);
        r += (r.empty() ? "\"" : ".\"") + toUpperAscii(part) + "\"";
        if (dot == std::string_view::npos)
            return r;
        start = dot + 1;
    }
}

std::string schemaPrefix(const SchemaOfTable &schemaOf, std::string_view table)
{
    const std::string schema = schemaOf ? schemaOf(table) : std::string();
    return schema.empty() ? std::string() : schema + ".";
}

// "T.A, T.B" (SQLite's list of a key's columns) -> "SCHEMA.T.A, B".
std::string keyName(std::string_view columns, const SchemaOfTable &schemaOf)
{
    std::string table;
    std::string r;
    size_t start = 0;
    while (start <= columns.size()) {
        size_t end = columns.find(", ", start);
        if (end == std::string_view::npos)
            end = columns.size();
        const std::string_view item = columns.substr(start, end - start);
        const size_t dot = item.find('.');
        const std::string_view itemTable = dot == std::string_view::npos ? std::string_view() : item.substr(0, dot);
        if (r.empty()) {
            table = std::string(itemTable);
            r = schemaPrefix(schemaOf, itemTable) + toUpperAscii(item);
        } else {
            r += ", " + toUpperAscii(itemTable == table ? item.substr(dot + 1) : item);
        }
        start = end + 2;
    }
    return r;
}

// "T.C" -> "\"SCHEMA\".\"T\".\"C\"".
std::string nullTarget(std::string_view column, const SchemaOfTable &schemaOf)
{
    const size_t dot = column.find('.');
    const std::string schema = schemaOf && dot != std::string_view::npos ? schemaOf(column.substr(0, dot)) : "";
    return (schema.empty() ? std::string() : "\"" + schema + "\".") + quotedParts(column);
}

// "table T has 3 columns but 2 values were supplied" / "2 values for 3 columns":
// fewer values than columns is ORA-00947, more ORA-00913.
Error valueCountError(std::string_view msg)
{
    long values = 0, columns = 0;
    const size_t has = msg.find(" has ");
    if (has != std::string_view::npos) {
        columns = std::strtol(std::string(msg.substr(has + 5)).c_str(), nullptr, 10);
        const size_t but = msg.find(" but ");
        if (but != std::string_view::npos)
            values = std::strtol(std::string(msg.substr(but + 5)).c_str(), nullptr, 10);
    } else {
        values = std::strtol(std::string(msg).c_str(), nullptr, 10);
        const size_t forAt = msg.find(" for ");
        if (forAt != std::string_view::npos)
            columns = std::strtol(std::string(msg.substr(forAt + 5)).c_str(), nullptr, 10);
    }
    return oraError(values < columns ? Ora::NotEnoughValues : Ora::TooManyValues);
}

} // namespace

Error fromSqlite(int rc, const char *message, const SchemaOfTable &schemaOf)
{
    const std::string_view msg = message ? message : "";
    if (auto raised = reraised(msg))
        return *raised;
    const int primary = rc & 0xff;
    if (startsWith(msg, "no such table") || startsWith(msg, "no such view"))
        return oraError(Ora::TableDoesNotExist);
    if (startsWith(msg, "no such column: "))
        return oraError(Ora::InvalidIdentifier, {quotedParts(msg.substr(16))});
    if (startsWith(msg, "no such function: "))
        return oraError(Ora::InvalidIdentifier, {quotedParts(demangled(msg.substr(18)))});
    if (msg.find("has no column named ") != std::string_view::npos)
        return oraError(Ora::InvalidIdentifier, {quotedParts(msg.substr(msg.find("has no column named ") + 20))});
    if (startsWith(msg, "ambiguous column name"))
        return oraError(Ora::ColumnAmbiguous);
    if (startsWith(msg, "UNIQUE constraint failed: ") || startsWith(msg, "PRIMARY KEY constraint failed: "))
        return oraError(Ora::UniqueViolated, {keyName(msg.substr(msg.find(':') + 2), schemaOf)});
    if (startsWith(msg, "NOT NULL constraint failed: "))
        return oraError(Ora::CannotInsertNull, {nullTarget(msg.substr(28), schemaOf)});
    if (startsWith(msg, "FOREIGN KEY constraint failed"))
        return oraError(Ora::ParentKeyNotFound);
    if (startsWith(msg, "CHECK constraint failed")) {
        const size_t colon = msg.find(':');
        return oraError(Ora::CheckViolated, {toUpperAscii(colon == msg.npos ? std::string_view() : msg.substr(colon + 2))});
    }
    if (msg == "incomplete input")
        return oraError(Ora::MissingExpression);
    if (msg.find("syntax error") != std::string_view::npos)
        return oraError(Ora::NotProperlyEnded);
    if (startsWith(msg, "wrong number of arguments"))
        return oraError(Ora::InvalidNumberOfArguments);
    if (startsWith(msg, "misuse of aggregate") || startsWith(msg, "aggregate functions are not allowed in the GROUP BY"))
        return oraError(Ora::GroupFunctionNotAllowed);
    if (startsWith(msg, "misuse of window function"))
        return oraError(Ora::WindowFunctionNotAllowed);
    if (startsWith(msg, "recursive aggregate queries not supported"))
        return oraError(Ora::RecursiveBranchUnsupported);
    // a text where a column holds numbers
    if (primary == SQLITE_MISMATCH)
        return oraError(Ora::InvalidNumber);
    if (msg.find("do not have the same number of result columns") != std::string_view::npos)
        return oraError(Ora::WrongResultColumns);
    if ((msg.find(" values for ") != std::string_view::npos && msg.find(" columns") != std::string_view::npos)
        || msg.find(" values were supplied") != std::string_view::npos)
        return valueCountError(msg);
    // Limits of the engine a valid statement can reach.
    if (msg == "parser stack overflow" || startsWith(msg, "Expression tree is too large"))
        return oraError(Ora::Unimplemented, {"statement nested too deeply for the server: fewer levels of "
                                             "parentheses, subqueries, CASE or NOT are needed"});
    if (startsWith(msg, "too many terms in compound SELECT"))
        return oraError(Ora::Unimplemented, {"compound query has too many branches for the server"});
    if (startsWith(msg, "too many SQL variables"))
        return oraError(Ora::Unimplemented, {"statement has too many distinct bind variables for the server"});
    if (startsWith(msg, "too many arguments on function"))
        return oraError(Ora::TooManyArguments);
    // what the front end's limits leave to SQLite: inline views flattened into one join, and
    // a WHERE clause too large for its planner
    if (startsWith(msg, "at most 64 tables in a join"))
        return oraError(Ora::Unimplemented, {"statement too large: a query joins more than 64 tables"});
    if (startsWith(msg, "too many references to") || msg == "no query solution")
        return oraError(Ora::Unimplemented, {"statement too large for the server"});
    if (startsWith(msg, "too many columns"))
        return oraError(Ora::TooManyColumns);
    if (primary == SQLITE_TOOBIG || startsWith(msg, "string or blob too big"))
        return oraError(Ora::ConcatenationTooLong);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || startsWith(msg, "database is locked"))
        return oraError(Ora::ResourceBusy);
    if (primary == SQLITE_INTERRUPT || startsWith(msg, "interrupted"))
        return oraError(Ora::Cancelled);
    if (primary == SQLITE_READONLY)
        return oraError(Ora::ReadOnly);
    if (primary == SQLITE_NOMEM)
        return oraError(Ora::OutOfMemory);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return oraError(Ora::FileVerification, {"of the server", std::string(msg)});
    return oraError(Ora::InternalError, {std::to_string(rc) + "], [" + demangled(msg)});
}

} // namespace korax::server::sqlite
