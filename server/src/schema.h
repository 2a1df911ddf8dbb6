#pragma once

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace korax::server {

// How the plant's tables keep their values. A server made with another version is refused
// at log-in with the advice to make it again. 2: NUMBER columns decimal (NUMBER(p,s)).
// 3: columns checked on write, and the server's routines that do it. 4: PostgreSQL's
// division of 38 digits (korax_ora.div).
inline constexpr int kStorageVersion = 4;
// Throws ORA-01122 naming `where` unless `found` (the version a server holds, none before
// versions were kept) is this one.
void requireStorageVersion(const std::optional<std::string> &found, const std::string &where);

// The schemas of the plant, one SQLite file each, attached under these names.
const std::vector<std::string> &schemaNames();

// Tables of a schema (no indexes), in creation order.
std::vector<std::string> schemaTables(const std::string &schema);
// Indexes of a schema, created after a bulk load.
struct IndexDefinition
{
    std::string name;
    std::string table;
    std::string columns;
};
std::vector<IndexDefinition> schemaIndexes(const std::string &schema);
// On a connection with the schema attached under its name.
std::string createIndexSql(const std::string &schema, const IndexDefinition &index);
std::string dropIndexSql(const std::string &schema, const IndexDefinition &index);

// Tables private to each session, created in the connection's temp schema.
// "schema.table" lower case -> the table's name in temp.
bool isSessionTable(const std::string &dottedLowerName);
struct SessionTable
{
    std::string name;
    std::string columns; // the column list of its CREATE TABLE
};
const std::vector<SessionTable> &sessionTables();
void createSessionTables(sqlite3 *db);

} // namespace korax::server
