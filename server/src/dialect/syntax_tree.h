#pragma once

// The statement as read: small nodes with their byte offsets in the text. The reader
// builds them; the resolver fills the fields marked "resolved" (names, types, result
// columns); an emitter prints them for one engine. Nothing here is about an engine.

#include "declared_type.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korax::server::dialect::ast {

enum class Type { Unknown, Number, Text, Date };

// One part of a name as written: KORAX, "Mixed Case".
struct Ident
{
    std::string_view text;  // as written, quotes included
    bool quoted = false;
    size_t offset = 0;

    // Unquoted: as written; quoted: the name inside the quotes.
    std::string bare() const;
    // Oracle's spelling: upper case unless quoted.
    std::string oracle() const;
    std::string lower() const;
};
using Path = std::vector<Ident>;  // schema.package.name ...
std::string lowerDotted(const Path &path);

struct Query;
struct Expr;
struct TableRef;
using ExprPtr = std::unique_ptr<Expr>;

// A result column: Oracle's name and whether it is a DATE, text or a NUMBER, and text of
// Oracle's CHAR type (blank-padded in comparisons).
struct Column
{
    std::string name;
    bool isDate = false;
    bool isText = false;
    bool isChar = false;
    DeclaredType declared;  // a table's column: its declared type
    bool isNumber = false;

    Type type() const { return isDate ? Type::Date : isText ? Type::Text : isNumber ? Type::Number : Type::Unknown; }
};

// A column a DML statement writes: its declared type and its name as ORA-12899 gives it
// ("SCHEMA"."TABLE"."COLUMN").
struct Target
{
    DeclaredType declared;
    std::string name;
};

struct OrderItem
{
    ExprPtr expr;
    bool desc = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct Expr
{
    enum class Kind {
        Number,       // text
        String,       // value (never empty: '' reads as Null)
        Null,
        Bind,         // bind: index into the statement's bind names
        Name,         // path: a column, or a routine called without parentheses
        Call,         // path(args) [OVER (...)]; star: COUNT(*)
        Sysdate,
        Rownum,
        User,
        DateLiteral,  // DATE 'YYYY-MM-DD': value
        Paren,        // (args[0])
        Tuple,        // (args...)
        Sign,         // op args[0]
        Chain,        // args[0] ops[0] args[1] ...: + - || on one level, * / on another
        Compare,      // args[0] op args[1]
        And,          // args...
        Or,
        Not,          // args[0]
        Like,         // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
        Between,      // args[0] [NOT] BETWEEN args[1] AND args[2]
        InList,       // args[0] [NOT] IN (args[1..])
        InQuery,      // args[0] [NOT] IN (query)
        IsNull,       // args[0] IS [NOT] NULL
        Case,         // [subject] WHEN .. THEN .. [ELSE]: see caseSubject / caseElse
        Exists,       // query
        Subquery,     // (query) as a value
        Extract,      // EXTRACT(text FROM args[0])
        Quantified,   // args[0] op ANY|ALL (args[1..]) or (query); all: ALL
    };
    Kind kind;
    size_t offset = 0;
    std::string_view text;           // Number; the operator of Sign / Compare
    std::string value;               // String / DateLiteral contents
    size_t bind = 0;
    Path path;
    std::vector<ExprPtr> args;
    std::vector<std::string_view> ops;  // Chain
    std::unique_ptr<Query> query;
    bool negated = false;            // NOT LIKE / NOT BETWEEN / NOT IN / IS NOT NULL
    bool outerJoin = false;          // Name followed by (+)
    bool all = false;                // Quantified: ALL (else ANY / SOME)
    // Call
    bool distinct = false;
    bool star = false;
    bool over = false;
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> overOrderBy;
    // Case: args are [subject] when1 then1 when2 then2 ... [else]
    bool caseSubject = false;
    bool caseElse = false;

    // resolved
    Type type = Type::Unknown;
    bool routine = false;   // Name: a routine the catalogue knows, called without arguments
    bool aggregate = false;  // Call: COUNT/SUM/AVG/MIN/MAX without OVER
    bool builtin = false;    // Call: one of the server's own functions (one-part name)
    const TableRef *source = nullptr;  // Name: the FROM item of its column, when known
    Type compared = Type::Unknown;  // DECODE: the type its expression and searches compare as
    size_t resultColumn = 0;  // Name in ORDER BY: the position of the result column it names, from 1
    // Of Oracle's CHAR type (a CHAR column, a text literal, USER): two such values
    // compare blank-padded, 'M ' = 'M'; against VARCHAR2 text they do not.
    bool padded = false;
    // Name of a table's CHAR(n) column: n. Its values hold at most n characters (longer is
    // refused when written), so a text of n characters or more compares with them as it is.
    int charLength = 0;
    // Name in a block's SQL statement: 1 + the bind of the block's variable of that name,
    // which the name reads only when no column answers to it (the column wins).
    size_t variable = 0;

    Expr(Kind k, size_t at) : kind(k), offset(at) {}
};

// What an expression is, looking through parentheses.
const Expr &inside(const Expr &e);
bool isCondition(const Expr &e);
bool isTextLiteral(const Expr &e);
bool isNullLiteral(const Expr &e);
bool isConstant(const Expr &e);
bool isBind(const Expr &e);
// The bind of an isBind expression.
size_t bindOf(const Expr &e);
// Text meets a number: the text must read as one.
bool mayBeText(const Expr &e);
// A number whose value may hold more digits than a double keeps: a long literal, a result
// of arithmetic, SUM, AVG, ROUND... Not a table's column, a bind, a short literal or a count.
bool mayBeExact(const Expr &e);
// The type of l op r for + and -: DATE when a date is moved by a number; date - date
// is a number.
Type arithmeticType(Type l, std::string_view op, Type r);
// Same shape and names (case-insensitive), for GROUP BY matching.
bool sameExpr(const Expr &a, const Expr &b);

// A FROM item and how it joins the ones before it.
struct TableRef
{
    enum class Kind { Table, View, Function } kind = Kind::Table;
    size_t offset = 0;
    Path name;                    // Table / Function
    std::unique_ptr<Query> query;  // View
    std::vector<ExprPtr> args;    // Function
    std::optional<Ident> alias;
    // How it joins: "" after a comma (or first), else the join words upper case
    // ("LEFT OUTER JOIN").
    std::string join;
    ExprPtr on;
    std::vector<Ident> usingColumns;

    // resolved
    std::vector<Column> columns;
    bool known = false;
    bool sessionTable = false;
    std::string aliasName;  // how the statement names it
    // Oracle takes an alias given twice in one FROM (only a column read through it is
    // ambiguous); the n-th repeat is written under a name of its own.
    size_t repeatedAlias = 0;
};

struct SelectItem
{
    size_t offset = 0;
    ExprPtr expr;                    // null for * and alias.*
    std::optional<Ident> qualifier;  // alias.*
    std::optional<Ident> alias;
    std::string text;                // the item as written, Oracle's name when it has no alias

    // resolved
    std::string name;
    struct Expanded
    {
        const TableRef *source;
        Column column;
    };
    std::vector<Expanded> expanded;  // * and alias.*
    bool expandedKnown = false;
};

struct RowLimit
{
    std::string_view op;  // <=, <, =, >, >= (ROWNUM op value)
    ExprPtr value;
};

struct Select
{
    size_t offset = 0;
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    bool grouped = false;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;

    // resolved: WHERE ROWNUM op n, taken out of where
    std::optional<RowLimit> rowLimit;
    // resolved: the order to write FROM in when (+) made some items outer joins
    // (they follow the items they join); empty for as written.
    std::vector<size_t> fromOrder;
    // resolved: group functions of group functions, the groups made in an inline view
    bool nestedGroups = false;
};

// One branch of a compound query: a select, or a query in parentheses.
struct Branch
{
    std::unique_ptr<Select> select;
    std::unique_ptr<Query> nested;
};

struct CommonTable
{
    Ident name;
    std::vector<Ident> columns;
    std::unique_ptr<Query> query;
};

struct Query
{
    enum class SetOp { Union, UnionAll, Intersect, Minus };
    size_t offset = 0;
    std::vector<CommonTable> with;
    std::vector<Branch> branches;
    std::vector<SetOp> ops;  // between branches
    std::vector<OrderItem> orderBy;
    bool forUpdate = false;
    bool forUpdateNowait = false;  // a row locked by another session is ORA-00054 at once

    // resolved
    std::vector<Column> columns;
    bool columnsKnown = false;
};

struct Assignment
{
    Path column;
    ExprPtr value;
    Target target;  // resolved
};

struct Dml
{
    enum class Kind { Insert, Update, Delete } kind = Kind::Insert;
    size_t offset = 0;
    Path table;
    std::optional<Ident> alias;
    // Insert
    std::vector<Ident> columns;
    std::vector<ExprPtr> values;
    std::unique_ptr<Query> query;
    // Update
    std::vector<Assignment> set;
    // Update / Delete
    ExprPtr where;

    // resolved
    bool sessionTable = false;
    std::vector<Target> targets;  // Insert: per value, or per column of the query
    std::vector<Column> tableColumns;
    // Update / Delete whose WHERE limits ROWNUM: the rows to change are the first ones a
    // select of the same table with that WHERE produces (where is then null).
    std::unique_ptr<Select> limitedRows;
    // Update whose SET reads ROWNUM: the rows changed are numbered as limitedRows produces them.
    bool numbersRows = false;
};

struct RoutineCall
{
    Path routine;
    std::vector<ExprPtr> args;
};

// A variable of a block's DECLARE section, or a FOR loop's index.
struct Variable
{
    std::string name;   // Oracle's spelling
    size_t bind = 0;    // the statement's bind that holds it
    size_t offset = 0;
    // The type as CAST takes it: text NUMBER, VARCHAR2, CHAR or DATE, args [NULL, sizes...];
    // null until a declaration (or its %TYPE) gives it.
    ExprPtr type;
    Path typeOf;        // name%TYPE as written: a column (table.column) or a variable
    bool constant = false;
    bool loopIndex = false;  // a FOR loop's index: read-only, a PLS_INTEGER
    bool byteLength = true;  // VARCHAR2(n) / CHAR(n) count bytes unless declared n CHAR
};

// One step of a block, flattened: control flow is a test or a jump to another step.
struct BlockStatement
{
    size_t offset = 0;
    std::unique_ptr<Dml> dml;   // or
    std::unique_ptr<RoutineCall> call;  // or
    std::unique_ptr<Query> query;       // SELECT ... INTO into... (one row), or
    std::vector<size_t> into;           //   indexes into Statement::declared
    ExprPtr assigned;           // variable := value (resolved: the value as a CAST to its type)
    size_t variable = 0;        // assigned: index into Statement::declared
    ExprPtr condition;          // a test: jumps to `jump` when the condition is (not) TRUE
    bool jumpWhen = false;      // a test: jump when TRUE (true) or when FALSE or NULL (false)
    long jump = -1;             // a test's target, or an unconditional jump's (no condition)
};

struct Statement
{
    enum class Kind { Query, Dml, Block, SetRole } kind = Kind::Query;
    std::unique_ptr<Query> query;
    std::unique_ptr<Dml> dml;
    std::vector<BlockStatement> block;
    std::string role;
    std::string rolePassword;
    std::vector<std::string> bindNames;
    // Block: the first `variables` binds are the variables of its DECLARE section and its
    // loops, as `declared` describes them.
    size_t variables = 0;
    std::vector<Variable> declared;
    std::string_view text;  // the statement as sent: a block's errors give its line and column
    // Text the tree's views read besides the statement's own (a column's type for %TYPE).
    std::vector<std::unique_ptr<std::string>> texts;
};

} // namespace korax::server::dialect::ast
