#pragma once

// Oracle dialect -> SQLite or PostgreSQL. Tokenizer based; never regular expressions
// over raw SQL. This header is the contract between the dialect and the engines.

#include "declared_type.h"

#include "korax/server/error.h"
#include "korax/server/value.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korax::server::dialect {

// What the translator needs to know of the server's catalogue.
struct Catalogue
{
    // Is "schema.package.name" / "schema.name" (lower case, dot-joined) a routine
    // the server registers? Used to tell a call without parentheses
    // (select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual) from a column.
    std::function<bool(const std::string &dottedLowerName)> isRoutine;
    // Is "schema.table" (lower case) a table private to each session? Such a table
    // is addressed in the session's temp schema.
    std::function<bool(const std::string &dottedLowerName)> isSessionTable;
    // The columns of "schema.table" (lower case, as written in the statement: a
    // table named without schema comes as "table"), or of a table function
    // "schema.package.function", in declaration order, each with whether it is a
    // DATE or holds text. Empty when unknown. Used to know which expressions are
    // DATEs (they read as NLS text in text contexts) or text (read as a number only
    // when it is one), and to expand `*` into Oracle column names. A CHAR column
    // (isChar, text too) compares blank-padded with text literals and other CHARs.
    // `declared`: what a value written into the column must fit (a table's; a table
    // function's says only which columns are numbers); a NUMBER column's values are numbers
    // where text or a DATE meets them.
    struct Column
    {
        Column(std::string name, bool isDate, bool isText = false, bool isChar = false, DeclaredType declared = {})
            : name(std::move(name)), isDate(isDate), isText(isText || isChar), isChar(isChar), declared(declared)
        {
        }
        std::string name;
        bool isDate = false;
        bool isText = false;
        bool isChar = false;
        DeclaredType declared;
    };
    using Columns = std::vector<Column>;
    std::function<Columns(const std::string &dottedLowerName)> columnsOf;
};

// A routine name as registered with SQLite: the dotted parts, lower case,
// joined by "__" (korax.pkg_korax.get_empresa -> korax__pkg_korax__get_empresa).
std::string mangledRoutineName(const std::string &dottedLowerName);

// The engine a statement is written for.
enum class Engine { Sqlite, Postgres };

struct Translation
{
    enum class Kind { Query, Dml, Block, SetRole };
    Kind kind = Kind::Query;

    // Query / Dml: the engine's text. Parameters appear as ?1..?n (SQLite) or $1..$n
    // (PostgreSQL), numbered in the order of paramNames.
    std::string sql;
    // Distinct parameter names, case-insensitively, in order of first appearance,
    // spelled as first written (":ID_INVENTARIO" -> "ID_INVENTARIO"; ":1" -> "1").
    std::vector<std::string> paramNames;
    // Every select item of a query gets an alias in Oracle's spelling (unquoted
    // names and aliases upper case, quoted ones as written, an expression without
    // alias its text upper-cased), so SQLite's column names are Oracle's.
    // Query: the result columns in Oracle spelling and whether each is a DATE
    // (also for expressions, whose declared type the engine cannot tell). Empty
    // when a `*` could not be expanded (a table whose columns are unknown).
    std::vector<std::string> columnNames;
    std::vector<bool> columnIsDate;
    // Query: SELECT ... FOR UPDATE, whose rows stay locked while it is read.
    bool locksRows = false;
    // The binds read as DATEs (spelled as in paramNames, in their order): a statement
    // whose DATE binds change is translated again, as Oracle types a bind by its value.
    std::vector<std::string> dateBinds;
    // Oracle's error for the statement as long as its binds hold no more DATEs than
    // dateBinds (a number bind less a DATE): raised when it is executed, not when it is
    // prepared, because a DATE bound by then translates it again.
    std::optional<Error> bindFailure;
    // The binds (positions in boundNames()) whose text is read as a DATE where one is
    // wanted (:p > sysdate): a number there is Oracle's ORA-00932, checked by
    // checkBindsReadAsDates when the statement executes.
    std::vector<size_t> bindsReadAsDates;
    // The binds' values in boundNames() order: ORA-00932 for a number read as a DATE.
    void checkBindsReadAsDates(const std::vector<Value> &values) const;

    // What a value assigned to a block's variable must fit: a text variable's length (in
    // bytes, or characters when declared n CHAR; a CHAR is blank-padded to it), a NUMBER(p, s)'s
    // precision (the value is rounded to s already), a PLS_INTEGER's range; a FOR loop's
    // bounds must not be NULL.
    struct Fit
    {
        long length = -1;
        bool bytes = true;
        bool padded = false;
        int precision = -1;
        int scale = 0;
        bool plsInteger = false;
        bool required = false;
    };

    // Block: its steps, run from the first; each runs a statement, assigns a variable, or
    // goes on at another step (`jump`), always or after a test.
    struct BlockItem
    {
        bool isCall = false;
        // isCall: dotted lower-case routine name and one engine expression per
        // argument (parameters numbered as in the block's paramNames).
        std::string routine;
        std::vector<std::string> argumentSql;
        // !isCall: a DML statement in the engine's text. isCall: the engine's CALL
        // statement of the routine with its arguments (PostgreSQL), or empty where the
        // server calls the routine itself (SQLite).
        std::string sql;
        // An assignment: sql is a SELECT of the value, which goes into the bind
        // variableNames[assignTo] (a DATE when assignDate), fitted to it.
        long assignTo = -1;
        bool assignDate = false;
        Fit fit;
        // A SELECT ... INTO: sql is the query, which must give one row; its columns go into
        // these variables.
        struct Target
        {
            long variable = -1;  // the bind in variableNames
            bool date = false;
            Fit fit;
        };
        std::vector<Target> into;
        // A jump: to step `jump` (the step count: past the end). A test when sql is set: a
        // SELECT of 1 when its condition is TRUE, else 0; it jumps when that is jumpWhen.
        long jump = -1;
        bool jumpWhen = false;
        bool isJump() const { return jump >= 0; }
    };
    std::vector<BlockItem> block;
    // Block: the binds that hold its variables, not the caller's to set; they come before
    // paramNames in the engine's numbering.
    std::vector<std::string> variableNames;
    // The value an assignment gives its variable, as the variable holds it: ORA-06502 when
    // it does not fit, a CHAR padded with blanks.
    static Value fitted(const Fit &fit, const Value &value);
    std::vector<std::string> boundNames() const
    {
        std::vector<std::string> all = variableNames;
        all.insert(all.end(), paramNames.begin(), paramNames.end());
        return all;
    }

    // SetRole: SET ROLE <role> IDENTIFIED BY <password>.
    std::string role;
    std::string rolePassword;
};

// Every bind name the statement's text holds, as translate() reads them: distinct
// case-insensitively, in order of first appearance, spelled as first written,
// without colon and quotes. Throws Error on text that cannot be tokenized.
std::vector<std::string> bindNames(std::string_view oracleSql);

// Throws korax::server::Error with ORA-00900/00933/00936-style text on SQL it
// cannot read, and Oracle's type errors (ORA-00932, ORA-00975) where the types are
// known. dateBinds: the bind names (any case) that hold DATEs; the others are of no
// known type.
Translation translate(std::string_view oracleSql, const Catalogue &catalogue, Engine engine = Engine::Sqlite,
                      const std::vector<std::string> &dateBinds = {});

} // namespace korax::server::dialect
