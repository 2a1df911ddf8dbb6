#pragma once

#include <string>
#include <vector>

namespace korax::server::pg {

class Connection;

// The server's private schema on PostgreSQL: role hashes, error messages, settings. Only its
// owner and the routines running with the owner's rights read it.
inline constexpr const char *kPrivateSchema = "korax_srv";

// A table definition of the embedded server written with PostgreSQL's types: whole numbers
// as BIGINT, REAL as DOUBLE PRECISION (the same binary values), DATE as TIMESTAMP (to the
// microsecond, as the day counts carry it), VARCHAR2 as VARCHAR, NUMBER as NUMERIC.
std::string postgresDdl(const std::string &embeddedDdl);

// The five schemas with every table and key of the embedded server, and the private schema.
void createSchema(Connection &conn);

// The embedded server's indexes (after a bulk load).
void createIndexes(Connection &conn);
// Whole-number keys continue after the highest value a load wrote.
void advanceKeys(Connection &conn);

// "schema.table" of every plant table, lower case, in creation order.
std::vector<std::string> plantTables();

} // namespace korax::server::pg
