#include "sqlite_util.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue.h"
#include "dialect/tokenizer.h"
#include "dialect_bridge.h"
#include "schema.h"
#include "sqlite/exact_value.h"
#include "sqlite/whole_seconds.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace korax::server {

namespace {

// The schema (upper case) of a table SQLite names in a constraint message.
std::string schemaOfTable(sqlite3 *db, std::string_view table)
{
    const std::string lower = dialect::toLowerAscii(table);
    for (const std::string &schema : schemaNames()) {
        if (isSessionTable(schema + "." + lower))
            return dialect::toUpperAscii(schema);
    }
    for (const std::string &schema : schemaNames()) {
        sqlite3_stmt *raw = nullptr;
        const std::string sql = "SELECT 1 FROM \"" + schema + "\".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            continue;
        StmtHandle s(raw);
        sqlite3_bind_text(raw, 1, lower.data(), int(lower.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(raw) == SQLITE_ROW)
            return dialect::toUpperAscii(schema);
    }
    return std::string();
}

Error statementError(sqlite3 *db, int rc, const std::string &message)
{
    if ((rc & 0xff) == SQLITE_AUTH) // a plant table without the role that grants it
        return oraError(Ora::TableDoesNotExist);
    return dialectError(rc, message, [db](std::string_view table) { return schemaOfTable(db, table); });
}

// The first of the connection's files that fails SQLite's check, or "".
std::string damagedFile(sqlite3 *db)
{
    std::vector<std::string> names;
    {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_database_list", -1, &raw, nullptr) != SQLITE_OK)
            return std::string();
        StmtHandle list(raw);
        while (sqlite3_step(raw) == SQLITE_ROW)
            names.push_back(columnText(raw, 0));
    }
    for (const std::string &name : names) {
        const char *file = sqlite3_db_filename(db, name.c_str());
        if (!file || !*file)
            continue;
        sqlite3_stmt *raw = nullptr;
        const std::string sql = "PRAGMA \"" + name + "\".quick_check(1)";
        const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
        StmtHandle check(raw);
        if (prepared != SQLITE_OK || sqlite3_step(raw) != SQLITE_ROW || columnText(raw, 0) != "ok")
            return file;
    }
    return std::string();
}

// The folder of the server's files this connection works on.
std::string dataFolder(sqlite3 *db)
{
    for (const char *name : {"korax", "main"}) {
        const char *file = sqlite3_db_filename(db, name);
        if (file && *file) {
            const std::string path(file);
            const size_t slash = path.find_last_of('/');
            return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        }
    }
    return std::string();
}

} // namespace

Error storageError(sqlite3 *db, int rc, const std::string &message)
{
    const std::string folder = dataFolder(db);
    const std::string where = folder.empty() ? "the server's files" : "the server's files in '" + folder + "'";
    const std::string folderText = folder.empty() ? "the server's folder" : "'" + folder + "'";
    const bool folderReadOnly = !folder.empty() && ::access(folder.c_str(), W_OK) != 0 && errno == EROFS;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return oraError(Ora::IoError, {where, "the disk is full"});
    case SQLITE_READONLY:
        return oraError(Ora::ReadOnly, {(folderReadOnly ? "the folder of the server's files is on a read-only file system"
                                                        : "the files or the folder of " + where + " are read-only")});
    case SQLITE_CANTOPEN:
        return oraError(Ora::CannotOpenFile, {"in " + folderText, folderReadOnly
                                                  ? std::string("the folder is on a read-only file system")
                                                  : "the server cannot create or open its files there (" + message + ")"});
    case SQLITE_IOERR:
        return oraError(Ora::IoError, {where, message});
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: {
        const std::string file = damagedFile(db);
        return oraError(Ora::FileVerification, {file.empty() ? "in " + folderText : "'" + file + "'",
                                                "the file is damaged (" + message + "); restore it from a backup"});
    }
    default:
        return statementError(db, rc, message);
    }
}

Error sqliteError(sqlite3 *db)
{
    return storageError(db, sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

void DbCloser::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void StmtFinalizer::operator()(sqlite3_stmt *s) const
{
    sqlite3_finalize(s);
}

DbHandle openDatabase(const std::string &path, bool create)
{
    if (create && path != ":memory:") {
        // Private whatever the umask: SQLite gives its -wal and -shm files the
        // database file's mode.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::fchmod(fd, 0600) != 0) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            throw oraError(Ora::CreateDatabaseFailed, {"cannot create '" + path + "': " + std::strerror(error)});
        }
        ::close(fd);
    }
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)
                      | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        const std::string msg = raw ? sqlite3_errmsg(raw) : "out of memory";
        throw oraError(Ora::CannotResolveServer, {msg + ": " + path});
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 10000);
    return db;
}

void exec(sqlite3 *db, const std::string &sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw storageError(db, rc, msg);
    }
}

StmtHandle prepare(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    return StmtHandle(raw);
}

bool step(sqlite3 *db, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw sqliteError(db);
}

void bindValue(sqlite3_stmt *stmt, int index, const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null: sqlite3_bind_null(stmt, index); break;
    case Value::Type::Integer: sqlite3_bind_int64(stmt, index, value.asInteger()); break;
    case Value::Type::Float: sqlite3_bind_double(stmt, index, value.asDouble()); break;
    // Oracle's DATE holds whole seconds: a client's fraction of a second is rounded off
    case Value::Type::Date: sqlite3_bind_double(stmt, index, sqlite::wholeSeconds(value.asDouble())); break;
    case Value::Type::Text:
        // Oracle holds an empty text as NULL, bound or written.
        if (value.asText().empty())
            sqlite3_bind_null(stmt, index);
        else
            bindText(stmt, index, value.asText());
        break;
    }
}

void bindText(sqlite3_stmt *stmt, int index, const std::string &text)
{
    sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

Value columnValue(sqlite3_stmt *stmt, int column, bool asDate)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return Value::null();
    case SQLITE_INTEGER:
        return asDate ? Value::date(double(sqlite3_column_int64(stmt, column)))
                      : Value::integer(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return asDate ? Value::date(sqlite3_column_double(stmt, column))
                      : Value::real(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        // a number carried exactly within the statement: the client's is the nearest double
        if (sqlite::Decimal exact;
            sqlite::decodeExact(sqlite3_column_blob(stmt, column), sqlite3_column_bytes(stmt, column), exact))
            return asDate ? Value::date(exact.toDouble()) : Value::real(exact.toDouble());
        return Value::text(columnText(stmt, column));
    default: return Value::text(columnText(stmt, column));
    }
}

double columnNumber(sqlite3_stmt *stmt, int column)
{
    if (sqlite::Decimal exact; sqlite3_column_type(stmt, column) == SQLITE_BLOB
                               && sqlite::decodeExact(sqlite3_column_blob(stmt, column),
                                                      sqlite3_column_bytes(stmt, column), exact))
        return exact.toDouble();
    return sqlite3_column_double(stmt, column);
}

std::string columnText(sqlite3_stmt *stmt, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

} // namespace korax::server
