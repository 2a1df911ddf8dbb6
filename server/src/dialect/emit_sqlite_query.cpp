// Queries and DML as SQLite text.
#include "emit_sqlite.h"

#include "ora_errors.h"
#include "translator.h"

#include <algorithm>

namespace korax::server::dialect {

using namespace ast;

namespace {

// SQLite runs at most 500 branches in one compound SELECT; a longer chain of one
// operator is split into groups, each read as an inline view.
constexpr size_t maxCompoundBranches = 400;

// Oracle's MINUS is the one operator whose name differs in SQLite. The return after the switch
// covers a value outside the enumeration.
std::string_view setOperator(Query::SetOp op)
{
    switch (op) {
    case Query::SetOp::Union:
        return "UNION";
    case Query::SetOp::UnionAll:
        return "UNION ALL";
    case Query::SetOp::Intersect:
        return "INTERSECT";
    case Query::SetOp::Minus:
        return "EXCEPT";
    }
    return "UNION";
}

// How the text refers to a FROM item's columns ("" for an inline view without alias).
std::string refOf(const TableRef &ref)
{
    // An alias hides the item's own name in SQL, so it has to win here. Without one, hr.emp is
    // referred to as emp, and a function by the mangled name that tableRef() writes in FROM.
    if (ref.alias)
        return std::string(ref.alias->text);
    switch (ref.kind) {
    case TableRef::Kind::Table:
        return std::string(ref.name.back().text);
    case TableRef::Kind::Function:
        return mangledRoutineName(lowerDotted(ref.name));
    case TableRef::Kind::View:
        break;
    }
    return std::string();
}

} // namespace

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
// Quoting also lets names that are SQLite keywords or contain blanks pass.
std::string quoteIdentifier(std::string_view name)
{
    std::string s = "\"";
    for (char c : name) {
        s += c;
        if (c == '"')
            s += '"';
    }
    return s + "\"";
}

// Expects the plain value without its quotes: it's becomes 'it''s'. A backslash needs no
// treatment, since SQLite gives it no meaning inside a literal.
std::string sqlTextLiteral(std::string_view text)
{
    std::string s = "'";
    for (char c : text) {
        s += c;
        if (c == '\'')
            s += '\'';
    }
    return s + "'";
}

std::string SqliteEmitter::query(const Query &q)
{
    std::string o;
    query(q, o);
    return o;
}

std::string SqliteEmitter::dml(const Dml &d)
{
    std::string o;
    dml(d, o);
    return o;
}

// The clauses come in the order SQLite's grammar asks for: WITH, the branches, ORDER BY, LIMIT.
// There must be at least one branch, and q.ops holds one operator fewer than there are branches.
void SqliteEmitter::query(const Query &q, std::string &o)
{
    if (!q.with.empty()) {
        o += "WITH ";
        for (size_t i = 0; i < q.with.size(); ++i) {
            const CommonTable &t = q.with[i];
            if (i)
                o += ", ";
            o += t.name.text;
            for (size_t c = 0; c < t.columns.size(); ++c) {
                // The first column opens the parenthesis and later ones add a comma, so a common
                // table without a column list gets no parentheses at all.
                o += c ? ", " : "(";
                o += quoteIdentifier(t.columns[c].oracle());
            }
            if (!t.columns.empty())
                o += ')';
            o += " AS (";
            query(*t.query, o);
            o += ')';
        }
        o += ' ';
    }
    const size_t n = q.branches.size();
    // SQLite reads a compound from left to right with equal precedence for its operators, so the
    // branches can be written flat. ops[i - 1] stands between branches i - 1 and i.
    if (n <= maxCompoundBranches) {
        branch(q.branches[0], o);
        for (size_t i = 1; i < n; ++i) {
            o += ' ';
            o += setOperator(q.ops[i - 1]);
            o += ' ';
            branch(q.branches[i], o);
        }
    } else {
        // Splitting regroups the branches, which is harmless only if grouping does not affect the
        // result. It would for MINUS: a - b - c is not a - (b - c).
        const bool oneOperator = std::all_of(q.ops.begin(), q.ops.end(), [&](Query::SetOp op) { return op == q.ops.front(); });
        const bool associative = q.ops.front() == Query::SetOp::UnionAll || q.ops.front() == Query::SetOp::Union;
        // The groups form a compound themselves and meet the same limit, so 400 groups of 400
        // branches, 160000 in all, is the most that one level of splitting can hold.
        if (!oneOperator || !associative || n > maxCompoundBranches * maxCompoundBranches)
            throw oraErrorAt(q.offset, Ora::Unimplemented,
                             {"compound query too long: at most " + std::to_string(maxCompoundBranches) + " branches, or "
                              + std::to_string(maxCompoundBranches * maxCompoundBranches)
                              + " joined by one UNION or UNION ALL"});
        const std::string_view op = setOperator(q.ops.front());
        // For 900 branches the groups start at 0, 400 and 800, and the last one holds 100. The
        // same operator joins the branches inside a group and the groups to each other, so UNION
        // also removes duplicates found in different groups.
        for (size_t i = 0; i < n; i += maxCompoundBranches) {
            if (i) {
                o += ' ';
                o += op;
                o += ' ';
            }
            o += "SELECT * FROM (";
            for (size_t b = i; b < std::min(n, i + maxCompoundBranches); ++b) {
                if (b > i) {
                    o += ' ';
                    o += op;
                    o += ' ';
                }
                branch(q.branches[b], o);
            }
            o += ')';
        }
    }
    // Written after the last branch or group, so it sorts the combined result and not one branch.
    if (!q.orderBy.empty()) {
        o += " ORDER BY ";
        orderBy(q.orderBy, o);
    }
    // ROWNUM's limit, applied after ORDER BY where Oracle applies it before.
    if (n == 1 && q.branches[0].select && q.branches[0].select->rowLimit) {
        // The limit belongs to a select, and LIMIT at this place acts on the whole query, so it is
        // written just for a query made of one select.
        const RowLimit &limit = *q.branches[0].select->rowLimit;
        o += " LIMIT ";
        if (limit.op == "<=") {
            expr(*limit.value, o);
        } else if (limit.op == "<") {
            // ROWNUM < 11 becomes LIMIT (11 - 1), ten rows. The parentheses hold the value and the
            // subtraction together as one expression.
            o += '(';
            expr(*limit.value, o);
            o += " - 1)";
        } else {
            // An operator other than <= and < is treated as equality. ROWNUM = 1 takes one row;
            // ROWNUM = 2 can never hold in Oracle, because the first row would have to be number
            // 1, so other values give LIMIT 0.
            o += "(CASE WHEN ";
            expr(*limit.value, o);
            o += " = 1 THEN 1 ELSE 0 END)";
        }
    }
}

// Serves both the ORDER BY of a query and the one inside an OVER clause, so NULLs sort alike in
// both.
void SqliteEmitter::orderBy(const std::vector<OrderItem> &items, std::string &o)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const OrderItem &item = items[i];
        if (i)
            o += ", ";
        expr(*item.expr, o);
        if (item.desc)
            o += " DESC";
        // Oracle: NULLs sort as the highest value.
        const bool nullsFirst = item.nulls == OrderItem::Nulls::Default ? item.desc : item.nulls == OrderItem::Nulls::First;
        // Written out on every item because SQLite's own default is the opposite: it sorts NULL as
        // the lowest value. Without an explicit choice, DESC gives NULLS FIRST and ascending order
        // NULLS LAST.
        o += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
}

void SqliteEmitter::branch(const Branch &b, std::string &o)
{
    if (b.select) {
        select(*b.select, o);
        return;
    }
    // A parenthesised branch: SQLite takes it as a subquery.
    const Query &inner = *b.nested;
    // The nested query becomes a FROM item, so it keeps its own WITH, ORDER BY and LIMIT, which a
    // bare compound branch could not carry. Known columns are listed by name, otherwise * takes
    // what the query yields.
    o += "SELECT ";
    if (inner.columnsKnown && !inner.columns.empty()) {
        for (size_t i = 0; i < inner.columns.size(); ++i) {
            if (i)
                o += ", ";
            o += quoteIdentifier(inner.columns[i].name);
        }
    } else {
        o += '*';
    }
    o += " FROM (";
    query(inner, o);
    o += ')';
}

void SqliteEmitter::select(const Select &s, std::string &o)
{
    o += s.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (i)
            o += ", ";
        selectItem(s.items[i], o);
    }
    o += " FROM ";
    for (size_t i = 0; i < s.from.size(); ++i) {
        // A non-empty fromOrder gives the order of writing as indexes into s.from, so it needs an
        // entry for each item.
        const TableRef &ref = s.from[s.fromOrder.empty() ? i : s.fromOrder[i]];
        // An item with a join keyword gets that keyword from tableRef(), and a comma in front of
        // it would be a syntax error.
        if (i && ref.join.empty())
            o += ", ";
        tableRef(ref, o);
    }
    if (s.where) {
        o += " WHERE ";
        expr(*s.where, o);
    }
    // The flag decides, not the list: s.groupBy must have entries when it is set, since GROUP BY
    // cannot stand alone.
    if (s.grouped) {
        o += " GROUP BY ";
        list(s.groupBy, o);
    }
    if (s.having) {
        o += " HAVING ";
        expr(*s.having, o);
    }
}

void SqliteEmitter::selectItem(const SelectItem &item, std::string &o)
{
    // The column is named explicitly because SQLite promises no particular name without AS, and
    // branch() and subquery() address the columns of an inner query by name.
    if (item.expr) {
        expr(*item.expr, o);
        o += " AS ";
        o += quoteIdentifier(item.name);
        return;
    }
    // When the columns behind a star are not known the star itself is kept, with its qualifier if
    // it had one, and SQLite expands it.
    if (!item.expandedKnown) {
        if (item.qualifier) {
            o += quoteIdentifier(item.qualifier->bare());
            o += '.';
        }
        o += '*';
        return;
    }
    const TableRef *last = nullptr;
    std::string ref;
    for (size_t i = 0; i < item.expanded.size(); ++i) {
        const SelectItem::Expanded &x = item.expanded[i];
        // Columns of one source usually follow each other, so the prefix is worked out again only
        // when the source changes.
        if (x.source != last) {
            last = x.source;
            ref = refOf(*x.source);
        }
        if (i)
            o += ", ";
        // An inline view without alias has nothing to be called by, so its columns are written
        // without a prefix.
        if (!ref.empty()) {
            o += ref;
            o += '.';
        }
        // The column is renamed to its own name, which fixes the result name whatever prefix
        // stands before it.
        const std::string name = quoteIdentifier(x.column.name);
        o += name;
        o += " AS ";
        o += name;
    }
}

void SqliteEmitter::tableName(const Path &name, bool sessionTable, std::string &o)
{
    // A table private to each session lives in the session's temp schema.
    if (sessionTable) {
        // Just the last part of the name is used: a schema given in the source is replaced by
        // temp, so hr.work becomes temp.work.
        o += "temp.";
        o += name.back().text;
        return;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (i)
            o += '.';
        o += name[i].text;
    }
}

// Writes the join keyword, the item, its alias and the join condition in that order, so one call
// yields the complete text of a FROM item apart from the comma.
void SqliteEmitter::tableRef(const TableRef &ref, std::string &o)
{
    if (!ref.join.empty()) {
        o += ' ';
        o += ref.join;
        o += ' ';
    }
    switch (ref.kind) {
    case TableRef::Kind::Table:
        tableName(ref.name, ref.sessionTable, o);
        break;
    case TableRef::Kind::View:
        o += '(';
        query(*ref.query, o);
        o += ')';
        break;
    case TableRef::Kind::Function:
        // A function in FROM is written as a table-valued function, under the same mangled name as
        // a call in an expression.
        o += mangledRoutineName(lowerDotted(ref.name));
        o += '(';
        list(ref.args, o);
        o += ')';
        break;
    }
    if (ref.alias) {
        o += " AS ";
        o += ref.alias->text;
    }
    // ON takes precedence, and the USING columns are read only without it, as SQL allows one of
    // the two per join.
    if (ref.on) {
        o += " ON ";
        expr(*ref.on, o);
    } else if (!ref.usingColumns.empty()) {
        o += " USING (";
        for (size_t i = 0; i < ref.usingColumns.size(); ++i) {
            if (i)
                o += ", ";
            o += ref.usingColumns[i].text;
        }
        o += ')';
    }
}

// INSERT returns from inside the switch. UPDATE and DELETE leave it by break and share the WHERE
// clause at the end.
void SqliteEmitter::dml(const Dml &d, std::string &o)
{
    switch (d.kind) {
    case Dml::Kind::Insert:
        o += "INSERT INTO ";
        tableName(d.table, d.sessionTable, o);
        for (size_t i = 0; i < d.columns.size(); ++i) {
            o += i ? ", " : " (";
            o += d.columns[i].text;
        }
        if (!d.columns.empty())
            o += ')';
        // A query takes the place of VALUES, and its own WHERE is written by select().
        if (d.query) {
            o += ' ';
            query(*d.query, o);
            return;
        }
        o += " VALUES (";
        for (size_t i = 0; i < d.values.size(); ++i) {
            if (i)
                o += ", ";
            // dateTargets runs parallel to the values but may be shorter; a value beyond its end
            // is stored without the date conversion.
            stored(*d.values[i], i < d.dateTargets.size() && d.dateTargets[i], o);
        }
        o += ')';
        return;
    case Dml::Kind::Update:
        o += "UPDATE ";
        tableName(d.table, d.sessionTable, o);
        if (d.alias) {
            o += " AS ";
            o += d.alias->text;
        }
        o += " SET ";
        for (size_t i = 0; i < d.set.size(); ++i) {
            if (i)
                o += ", ";
            // SQLite accepts no qualifier on the column being set, so e.sal is written as sal. The
            // value on the right may still use the alias.
            o += d.set[i].column.back().text;
            o += " = ";
            stored(*d.set[i].value, d.set[i].date, o);
        }
        break;
    case Dml::Kind::Delete:
        o += "DELETE FROM ";
        tableName(d.table, d.sessionTable, o);
        if (d.alias) {
            o += " AS ";
            o += d.alias->text;
        }
        break;
    }
    // Without a condition nothing is added, and the statement acts on the whole table.
    if (d.where) {
        o += " WHERE ";
        expr(*d.where, o);
    }
}

} // namespace korax::server::dialect
