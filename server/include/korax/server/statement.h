#pragma once

#include "korax/server/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korax::server {

// One Oracle-dialect statement prepared in a session: a query, DML, an anonymous
// block or SET ROLE. Parameters are named; names match case-insensitively and a
// repeated name is one value. Rows are fetched one at a time with next().
class KORAX_SERVER_EXPORT Statement
{
public:
    virtual ~Statement() = default;

    // Distinct parameter names in order of first appearance, as first written.
    virtual const std::vector<std::string> &parameterNames() const = 0;
    // Unknown name: Error ORA-01036. An unbound parameter is NULL.
    virtual void bind(const std::string &name, const Value &value) = 0;
    virtual void clearBindings() = 0;

    virtual bool isQuery() const = 0;
    // Runs the statement. A query is positioned before its first row; anything
    // else runs to the end, all or nothing.
    virtual void execute() = 0;
    // Queries: result columns (known after prepare).
    virtual const std::vector<Column> &columns() const = 0;
    // Queries: advance to the next row; false when there are no more.
    virtual bool next() = 0;
    virtual Value value(int column) const = 0;
    // DML: rows changed by the last execute().
    virtual long long rowsAffected() const = 0;
};

// The parameter names of a statement's text, read as a prepared statement reads
// them (":name", ":\"name\""): distinct case-insensitively, in order of first
// appearance, without colon and quotes. Throws Error on text that is not SQL
// (an unterminated string, an invalid character).
KORAX_SERVER_EXPORT std::vector<std::string> parameterNames(std::string_view oracleSql);

} // namespace korax::server
