#pragma once

#include "dialect/ora_errors.h"
#include "korax/server/error.h"
#include "korax/server/value.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace korax::server {

// An error SQLite reported on db, in Oracle's words. Messages that already carry
// an "ORA-" code (raised by the server's routines) keep their code and text;
// constraint failures name the table's schema; faults of the files (disk full,
// read-only, cannot open, I/O, damaged) name the folder or the file and the cause.
Error sqliteError(sqlite3 *db);
Error storageError(sqlite3 *db, int rc, const std::string &message);

struct DbCloser { void operator()(sqlite3 *db) const; };
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
struct StmtFinalizer { void operator()(sqlite3_stmt *s) const; };
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

DbHandle openDatabase(const std::string &path, bool create);
void exec(sqlite3 *db, const std::string &sql);
StmtHandle prepare(sqlite3 *db, const std::string &sql);
// Steps once; true on a row, false when done; throws on error.
bool step(sqlite3 *db, sqlite3_stmt *stmt);

void bindValue(sqlite3_stmt *stmt, int index, const Value &value);
void bindText(sqlite3_stmt *stmt, int index, const std::string &text);
// The column as a Value; dates when asDate and the stored value is a number.
Value columnValue(sqlite3_stmt *stmt, int column, bool asDate);
// A number column as a double: one carried exactly within the statement (sqlite/exact_value.h)
// as its nearest double.
double columnNumber(sqlite3_stmt *stmt, int column);
std::string columnText(sqlite3_stmt *stmt, int column);

} // namespace korax::server
