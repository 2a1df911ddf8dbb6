#pragma once

// Engine text of a resolved syntax tree. The shape of a statement (WITH, branches,
// FROM and joins, CASE, DECODE, comparisons, the built-ins' arguments) is written
// here once; each engine says how it spells what differs: binds, names of tables and
// routines, the conversions Oracle makes between text, numbers and dates, date
// arithmetic, ROWNUM's limit.

#include "syntax_tree.h"

#include <span>
#include <string>
#include <string_view>

namespace korax::server::dialect {

// SQL string literal, quotes doubled.
std::string sqlTextLiteral(std::string_view text);

// The Oracle built-ins and conversions an engine runs through a helper function of its
// own; each emitter names them in its spelling.
enum class Helper {
    TextAsDate,       // text read in the session's NLS date format (TO_DATE(text), text where a DATE is wanted)
    TextAsNumber,     // text where a number is wanted: the whole text a number, or ORA-01722
    StoredText,       // (text, maximum, 'column'): what a VARCHAR2(n) / CHAR(n) receives, ORA-12899 when longer
    StoredDate,       // what a DATE column receives: text as TextAsDate, a date checked against the range of dates
    ToDate,           // TO_DATE(text, model)
    DateText,         // TO_CHAR(date): the NLS date format
    DateToChar,       // TO_CHAR(date, model)
    NumberToChar,     // TO_CHAR(number [, model])
    ToNumber,
    Trunc,
    TruncDate,
    Round,
    RoundDate,
    Substr,
    Upper,
    Lower,
    Length,
    Concat,
    AddMonths,
    LastDay,
    Mod,
    Lpad,
    Rpad,
    Instr,
    Chr,
    Sqrt,            // SQRT, LN, LOG and POWER: ORA-01428 outside their domain
    Ln,
    Log,
    Power,
    Replace,
    Initcap,
    Ascii,
    Translate,
    Trim,            // (side, character, text): side 'LEADING', 'TRAILING' or 'BOTH'
    MonthsBetween,
    NextDay,
    NumericCharacters, // an NLS parameter text -> its NLS_NUMERIC_CHARACTERS (decimal, group), else the session's
    FitText,         // (text, n): the text of a number or date cast to n characters, ORA-25137 if longer
};

class Emitter
{
public:
    virtual ~Emitter() = default;

    std::string query(const ast::Query &q);
    std::string dml(const ast::Dml &d);
    std::string expression(const ast::Expr &e);
    // CALL of a routine with its arguments, as a statement of its own.
    std::string call(const ast::RoutineCall &c);
    // A routine called from a block, as the engine runs it: its CALL statement, or "" where
    // the server calls the routine itself with the arguments' values.
    virtual std::string blockCall(const ast::RoutineCall &c) = 0;
    // The binds (by position) written so far where a DATE is wanted and their text is read
    // as one (:p > sysdate): a number bound there is ORA-00932.
    const std::vector<size_t> &bindsReadAsDates() const { return m_bindsReadAsDates; }

protected:
    // emit_query.cpp
    void query(const ast::Query &q, std::string &o);
    void branch(const ast::Branch &b, std::string &o);
    void select(const ast::Select &s, std::string &o);
    void fromAndWhere(const ast::Select &s, std::string &o);
    // SELECT [DISTINCT] items, the FROM text given, GROUP BY, HAVING.
    void selectCore(const ast::Select &s, const std::string &from, std::string &o);

    // emit_rownum.cpp
    // Does ROWNUM's limit of this select have to count its rows before it groups,
    // aggregates, removes duplicates, is sorted (by `orderBy`) or combined (`combined`)?
    // Such a select reads its sources through an inline view of the first rows; false
    // also when the view cannot be written (a column the translation does not know).
    bool limitedFirst(const ast::Select &s, const std::vector<ast::OrderItem> *orderBy, bool combined);
    // The select as `SELECT items FROM (SELECT columns FROM ... WHERE ... LIMIT n) ...`,
    // leaving the view's columns in m_rerouted for the ORDER BY that follows.
    void limitedSelect(const ast::Select &s, const std::vector<ast::OrderItem> *orderBy, std::string &o);
    // The WHERE of an UPDATE or DELETE that changes the first rows `s` (a select of its
    // table, with ROWNUM's limit) produces: their row keys.
    void limitedRows(const ast::Select &s, std::string &o);
    // An UPDATE whose SET reads ROWNUM: its FROM of the rows `s` produces, each with its
    // number, and the WHERE that joins them to the table's rows by row key.
    void numberedRows(const ast::Select &s, std::string &o);
    // What ROWNUM reads as in the SET of such an UPDATE (empty elsewhere; a subquery numbers
    // its own rows).
    std::string m_rownumAs;
    static constexpr char kNumberedView[] = "korax_numbered";
    // The engine's key of a table's row, the same throughout one statement.
    virtual std::string_view rowKey() = 0;
    // How many rows ROWNUM's comparison lets through, as an engine expression.
    void rowCount(const ast::RowLimit &limit, std::string &o);
    // A source column read through a limited select's view: its name there.
    struct Rerouted
    {
        const ast::TableRef *source;
        std::string column;  // as the source names it
        std::string name;    // view alias and column
    };
    std::vector<Rerouted> m_rerouted;
    std::vector<size_t> m_bindsReadAsDates;
    int m_limitedViews = 0;
    const std::string *rerouted(const ast::TableRef *source, std::string_view column) const;
    // The select the query's ORDER BY and limit belong to is being written limited first.
    bool m_combinedBranches = false;
    void selectItem(const ast::SelectItem &item, std::string &o);
    void tableRef(const ast::TableRef &ref, std::string &o);

    // emit_order.cpp
    // A window's ORDER BY; a query's, whose names and positions may stand for its result
    // columns (read from the wrapping select when `wrapped`).
    void orderBy(const std::vector<ast::OrderItem> &items, std::string &o);
    void orderBy(const ast::Query &q, bool wrapped, std::string &o);
    // Does the query's ORDER BY need the query as an inline view: a text key sorted by
    // result position, where the engine cannot collate a position.
    bool sortedFromOutside(const ast::Query &q);
    void sortKey(const std::string &sql, bool text, const ast::OrderItem &item, std::string &o);
    void dml(const ast::Dml &d, std::string &o);
    std::string refOf(const ast::TableRef &ref);

    // emit_expression.cpp
    void expr(const ast::Expr &e, std::string &o);
    void compare(const ast::Expr &e, std::string &o);
    std::string_view binaryOrdering(std::string_view op);
    void compare(const ast::Expr &l, std::string_view op, const ast::Expr &r, std::string &o);
    static std::string_view comparisonOperator(std::string_view op);
    void quantified(const ast::Expr &e, std::string &o);
    // x op ANY | ALL (query): the standard form, for an engine that has it.
    virtual void quantifiedQuery(const ast::Expr &e, std::string &o);
    void blankPadded(const ast::Expr &e, std::string &o);
    static bool equalAsStored(const ast::Expr &column, const ast::Expr &literal);
    // One side of a blank-padded = or <>: as stored where equalAsStored lets it.
    void paddedEquality(const ast::Expr &e, const ast::Expr &other, std::string &o);
    void caseExpr(const ast::Expr &e, std::string &o);
    void list(const std::vector<ast::ExprPtr> &args, std::string &o);
    void balanced(const std::vector<ast::ExprPtr> &terms, size_t from, size_t to, std::string_view op, std::string &o);
    void call(const ast::Expr &e, std::string &o);
    void decode(const ast::Expr &e, std::string &o);
    void cast(const ast::Expr &e, std::string &o);
    // h(value, model, the decimal and group characters args[2], an NLS parameter, names): TO_NUMBER
    // and TO_CHAR of a number with their third argument
    void withNumericCharacters(Helper h, const std::vector<ast::ExprPtr> &args, size_t textArgs, std::string &o);
    bool builtin(const ast::Expr &e, std::string &o);

    // ---- what each engine spells its own way ----
    // The branches of a compound query with their set operators.
    void compound(const ast::Query &q, std::string &o);
    // How many branches of one compound the engine reads in a row. A longer chain of one
    // UNION or UNION ALL is written as inline views of that many branches each.
    virtual size_t compoundBranches() = 0;
    // A compound longer than compoundBranches() that cannot be split (not one UNION or
    // UNION ALL, or too many branches even in groups): an engine that cannot take it raises.
    virtual void compoundTooLong(const ast::Query &, size_t) {}
    // A statement nested deeper than the dialect takes (ORA-03001).
    [[noreturn]] static void tooDeep(size_t offset, std::string_view what);
    // A branch that is a query in parentheses.
    virtual void nestedBranch(const ast::Query &inner, std::string &o) = 0;
    // The alias an inline view without one gets ("" for none).
    virtual std::string viewAlias() { return std::string(); }
    // What follows ORDER BY for WHERE ROWNUM <= n; and FOR UPDATE.
    virtual void rowLimit(const ast::RowLimit &limit, std::string &o);
    virtual void forUpdate(const ast::Query &, std::string &) {}
    // Conditions the select's WHERE implies that the engine's planner would not derive,
    // written after it joined by AND ("" for none).
    std::string impliedConditions(const ast::Select &s);
    // One ORDER BY key of text sorted by the session's NLS_SORT: `sql` with `rest`
    // (the direction and NULLS placement) after each key written.
    virtual void textSortKey(const std::string &sql, const std::string &rest, std::string &o) = 0;
    // Can a result position take a collation in ORDER BY ("ORDER BY 2 COLLATE x")?
    virtual bool collatesPositions() = 0;
    // Does the engine itself compare this CHAR operand blank-padded, so that it needs no rtrim?
    virtual bool comparesBlankPadded(const ast::Expr &) { return false; }
    // What an ordering comparison (<, >, BETWEEN) of text writes after its first operand
    // so that it compares code points whatever the database's locale ("" for none).
    virtual std::string_view binaryText() = 0;
    virtual void tableName(const ast::Path &name, bool sessionTable, std::string &o) = 0;
    // A name as written in the statement, and a name in Oracle's spelling (an alias the
    // statement reads back, a column of `*`), so that both meet on the engine.
    virtual void ident(const ast::Ident &id, std::string &o);
    virtual std::string quotedName(std::string_view oracleName);
    // A routine of the server (schema.package.name) as the engine names it.
    virtual std::string routineName(const ast::Path &name) = 0;
    virtual void bind(size_t index, std::string &o) = 0;
    // SYSDATE, ROWNUM, USER, DATE '...', EXTRACT.
    virtual void special(const ast::Expr &e, std::string &o) = 0;
    // A text constant, in a form that reads the same whatever the engine's settings.
    virtual std::string textLiteral(std::string_view text) { return sqlTextLiteral(text); }
    virtual void asText(const ast::Expr &e, std::string &o) = 0;  // DATE (and numbers, where needed) -> text
    void asDate(const ast::Expr &e, std::string &o);                // text literal / bind / text -> DATE
    void asNumber(const ast::Expr &e, std::string &o);              // text -> number, whole text or ORA-01722
    // + - || left to right: runs of || are one concatenation of text; + and - a step each.
    // + - and || from left to right; an engine may write a chain of numbers its own way.
    virtual void chain(const ast::Expr &e, std::string &o);
    struct Operand
    {
        std::string sql;
        ast::Type type;
        bool maybeText;
    };
    // emit_stored.cpp: what a table's column receives from INSERT and UPDATE.
    static bool needsStoring(const ast::Target &t);
    void stored(const ast::Expr &e, const ast::Target &t, std::string &o);
    void stored(Operand v, const ast::Target &t, std::string &o);
    void insertedQuery(const ast::Dml &d, std::string &o);
    // A value going into a NUMBER column: text read in the session's NLS (else ORA-01722),
    // rounded to the column's scale, ORA-01438 past its precision.
    virtual void storedNumber(Operand v, const DeclaredType &column, std::string &o) = 0;
    // The text of the value so far, as an operand of ||; a run of || joined; one + or - step
    // (`steps` counts the steps of this chain).
    virtual std::string textOperand(Operand l) = 0;
    virtual std::string concatenation(const std::vector<std::string> &parts) = 0;
    virtual Operand arithmetic(Operand l, std::string_view op, const ast::Expr &r, int &steps) = 0;
    virtual void product(const ast::Expr &e, std::string &o) = 0;  // * /
    virtual void subquery(const ast::Expr &e, std::string &o) = 0;
    // A number literal, its text as written (in NUMBER's range).
    virtual void numberLiteral(std::string_view text, std::string &o) { o += text; }
    // -x of a number.
    virtual void negative(const ast::Expr &operand, std::string &o);
    // Does an ordering comparison (<, >, BETWEEN) of these numbers need orderedNumbers(),
    // where the engine's own operator would not compare them as numbers?
    virtual bool ordersNumbersItself(const ast::Expr &, const ast::Expr &) { return false; }
    virtual void orderedNumbers(const ast::Expr &l, std::string_view op, const ast::Expr &r, std::string &o);
    void like(const ast::Expr &e, std::string &o);
    // What LIKE without ESCAPE needs: Oracle has no escape character unless one is given.
    virtual std::string_view defaultEscape() = 0;
    // The engine's function for an Oracle built-in or conversion.
    virtual std::string helper(Helper h) = 0;
    // The engine's name of a built-in it takes as written otherwise (SUM, AVG, COUNT...).
    virtual std::string functionName(std::string_view oracleName) { return std::string(oracleName); }
    // The engine's function that divides as Oracle does, where its own AVG keeps fewer digits
    // (AVG is then that quotient of SUM and COUNT); empty where AVG is kept.
    virtual std::string averageQuotient() { return std::string(); }
    void aggregateCall(const ast::Expr &e, std::string_view name, std::string &o);
    void over(const ast::Expr &e, std::string &o);
    // GREATEST / LEAST of two or more values.
    virtual void extremum(const ast::Expr &e, bool greatest, std::string &o) = 0;
    // NULL-matching equality, for DECODE.
    virtual std::string_view matches() = 0;
    // A value where Oracle wants the given type (NVL's second argument, DECODE's results).
    void converted(const ast::Expr &e, ast::Type type, std::string &o);
    // One argument of a built-in helper call, read as text when it is one of the first `textArgs`.
    void helperCall(Helper h, std::span<const ast::ExprPtr> args, size_t textArgs, std::string &o);
    // A function of numbers called with text: Oracle reads the text as a number first.
    void numberArgs(std::span<const ast::ExprPtr> args, std::string &o);
    void numberHelperCall(Helper h, std::span<const ast::ExprPtr> args, std::string &o);
};

std::string_view setOperator(ast::Query::SetOp op);

std::string quoteIdentifier(std::string_view name);

} // namespace korax::server::dialect
