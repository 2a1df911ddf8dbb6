#pragma once

// The SQL functions the translated statements call (ora_*, and an Oracle LIKE in
// place of SQLite's), registered on one connection.

#include <string>

struct sqlite3;

namespace korax::server::sqlite {

// What the functions read of the session. The engine implements it per connection;
// it must outlive the connection (or the connection's functions).
class FunctionContext
{
public:
    virtual ~FunctionContext() = default;
    // USER: the session's user name, upper case.
    virtual std::string user() const = 0;
    // NLS_DATE_FORMAT, an Oracle model such as "DD/MM/YYYY" (Oracle's default
    // is "DD-MON-RR").
    virtual std::string nlsDateFormat() const = 0;
    // SYSDATE as a day count (0 = 30/12/1899), clock offset applied.
    virtual double now() const = 0;
    // NLS_NUMERIC_CHARACTERS: decimal character and group separator (".," until
    // the session sets others).
    virtual std::string nlsNumericCharacters() const { return ".,"; }
    // NLS_SORT other than BINARY: ORDER BY sorts text as the plant's Portuguese
    // sessions do (accents and case second), else by code point.
    virtual bool linguisticSort() const { return false; }
};

// Registers every function on db and turns off SQLite's habit of reading an
// unknown "identifier" as a string (SQLITE_DBCONFIG_DQS_DML), which Oracle never
// does. Errors raised inside a function come back from sqlite3_step with the
// full Oracle text ("ORA-01858: a non-numeric character ...").
// Returns false when SQLite refused a registration.
// Also registers the collation ORDER BY names for text (sortCollation in
// collation.h).
bool registerFunctions(sqlite3 *db, FunctionContext *context);

} // namespace korax::server::sqlite
