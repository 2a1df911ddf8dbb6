// Queries and DML: their shape, the same on every engine.
#include "emit.h"
#include "implied_filters.h"

#include "ora_errors.h"
#include "parse.h"
#include "translator.h"

#include <algorithm>
#include <utility>

namespace korax::server::dialect {

using namespace ast;

// MINUS becomes EXCEPT, while the other operators keep their spelling. The return after the switch
// is reached only by a value outside the enum.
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
std::string Emitter::refOf(const TableRef &ref)
{
    // An alias wins over the name. Without one, a table goes by the last part of its path, so
    // app.orders is read as orders, and a function by the same mangled name that tableRef gives it
    // as an alias.
    std::string o;
    if (ref.alias) {
        ident(*ref.alias, o);
        return o;
    }
    switch (ref.kind) {
    case TableRef::Kind::Table:
        ident(ref.name.back(), o);
        return o;
    case TableRef::Kind::Function:
        return mangledRoutineName(lowerDotted(ref.name));
    case TableRef::Kind::View:
        break;
    }
    return std::string();
}

// The base form appends the identifier as it stands, without quoting or folding; an engine that
// needs either overrides it.
void Emitter::ident(const Ident &id, std::string &o)
{
    o += id.text;
}

std::string Emitter::quotedName(std::string_view oracleName)
{
    return quoteIdentifier(oracleName);
}

// A double quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
// early.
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

// Only the single quote is doubled: it's becomes 'it''s'. A backslash passes unchanged, so the
// text relies on the engine reading it as an ordinary character.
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

std::string Emitter::query(const Query &q)
{
    std::string o;
    query(q, o);
    return o;
}

std::string Emitter::dml(const Dml &d)
{
    std::string o;
    dml(d, o);
    return o;
}

void Emitter::query(const Query &q, std::string &o)
{
    // A subquery's ROWNUM numbers the subquery's rows, not the UPDATE's around it.
    struct Restore
    {
        // The exchange below empties m_rownumAs for the length of this query. The destructor puts
        // the outer value back on every way out, including an error thrown halfway through.
        std::string &value;
        std::string saved;
        ~Restore() { value = std::move(saved); }
    } restore{m_rownumAs, std::exchange(m_rownumAs, {})};
    if (!q.with.empty()) {
        // Oracle's WITH may read itself (recursive subquery factoring) without a keyword.
        o += "WITH RECURSIVE ";
        for (size_t i = 0; i < q.with.size(); ++i) {
            const CommonTable &t = q.with[i];
            if (i)
                o += ", ";
            ident(t.name, o);
            for (size_t c = 0; c < t.columns.size(); ++c) {
                o += c ? ", " : "(";
                o += quotedName(t.columns[c].oracle());
            }
            if (!t.columns.empty())
                o += ')';
            o += " AS (";
            query(*t.query, o);
            o += ')';
        }
        o += ' ';
    }
    // When the ORDER BY has to stand outside, the whole compound becomes the inline view
    // korax_sorted, and orderBy is told so through the same flag.
    const bool wrapped = sortedFromOutside(q);
    if (wrapped)
        o += "SELECT * FROM (";
    // Null for a compound and for a lone parenthesised branch; such a branch's limits are handled
    // when its own query is written.
    const Select *single = q.branches.size() == 1 ? q.branches[0].select.get() : nullptr;
    // limitedFirst says no only when nothing is grouped, aggregated, made distinct or sorted, so a
    // plain LIMIT at the end gives the same rows. It may also throw, when the view it would need
    // cannot name its columns.
    const bool limitAtEnd = single && single->rowLimit && !limitedFirst(*single, &q.orderBy, false);
    const size_t rerouted = m_rerouted.size();
    const bool combined = m_combinedBranches;
    // Tells select() whether its ROWNUM limit belongs to one branch among several. A subquery sets
    // its own value here and restores this one when it ends.
    m_combinedBranches = q.branches.size() > 1;
    if (single && !limitAtEnd && single->rowLimit)
        limitedSelect(*single, &q.orderBy, o);
    else
        compound(q, o);
    m_combinedBranches = combined;
    if (wrapped)
        o += ") AS korax_sorted";
    if (!q.orderBy.empty()) {
        o += " ORDER BY ";
        orderBy(q, wrapped, o);
    }
    // limitedSelect's column reroutes must outlive the ORDER BY, which reads through the same
    // view, and are dropped only here. The resize just shrinks the list; its fill value is there
    // for the call's signature.
    m_rerouted.resize(rerouted, Rerouted{nullptr, {}, {}});
    if (limitAtEnd)
        rowLimit(*single->rowLimit, o);
    if (q.forUpdate)
        forUpdate(q, o);
}

// A long chain of one UNION or UNION ALL is split into groups, each read as an inline
// view: engines read a compound only so many branches deep.
void Emitter::compound(const Query &q, std::string &o)
{
    const size_t maxBranches = compoundBranches();
    const size_t n = q.branches.size();
    // With a single branch there are no operators: all_of is then true without calling front(),
    // and the next line tests for empty before it does.
    const bool oneOperator = std::all_of(q.ops.begin(), q.ops.end(), [&](Query::SetOp op) { return op == q.ops.front(); });
    const bool associative = !q.ops.empty() && (q.ops.front() == Query::SetOp::UnionAll || q.ops.front() == Query::SetOp::Union);
    // With 400 branches at most, 401 joined by MINUS, or more than 160000 joined by UNION, end
    // here. An engine whose compoundTooLong returns gets the flat form below.
    if (n > maxBranches && (!oneOperator || !associative || n > maxBranches * maxBranches))
        compoundTooLong(q, maxBranches);
    if (n <= maxBranches || !oneOperator || !associative || n > maxBranches * maxBranches) {
        // A query has at least one branch, and ops[i - 1] stands between branches i - 1 and i.
        branch(q.branches[0], o);
        for (size_t i = 1; i < n; ++i) {
            o += ' ';
            o += setOperator(q.ops[i - 1]);
            o += ' ';
            branch(q.branches[i], o);
        }
        return;
    }
    const std::string_view op = setOperator(q.ops.front());
    // With groups of 400, 1000 branches become 0 to 399, 400 to 799 and 800 to 999. The operator
    // is the same inside and between groups, so the grouping does not change the rows.
    for (size_t i = 0; i < n; i += maxBranches) {
        if (i) {
            o += ' ';
            o += op;
            o += ' ';
        }
        o += "SELECT * FROM (";
        for (size_t b = i; b < std::min(n, i + maxBranches); ++b) {
            if (b > i) {
                o += ' ';
                o += op;
                o += ' ';
            }
            branch(q.branches[b], o);
        }
        o += ')';
        const std::string alias = viewAlias();
        if (!alias.empty())
            o += " AS " + alias;
    }
}

// Always throws, so callers need no return after it. The offset places the error in the statement,
// and what names the repeated construct, such as "divisions".
void Emitter::tooDeep(size_t offset, std::string_view what)
{
    throw oraErrorAt(offset, Ora::Unimplemented,
                     {"statement nested too deeply: more than " + std::to_string(maxNestingDepth) + " " + std::string(what)
                      + " in a row"});
}

// ROWNUM's limit of a select that neither groups nor is sorted: its first rows.
void Emitter::rowLimit(const RowLimit &limit, std::string &o)
{
    o += " LIMIT ";
    rowCount(limit, o);
}

// A branch holds either a select or a nested query; without a select, nested is read unchecked.
void Emitter::branch(const Branch &b, std::string &o)
{
    if (b.select) {
        select(*b.select, o);
        return;
    }
    nestedBranch(*b.nested, o);
}

void Emitter::select(const Select &s, std::string &o)
{
    // A LIMIT written after a branch would cut the whole compound, so the branch counts its rows
    // in a view. limitedFirst is called only for its check: with combined set it returns true or
    // throws.
    if (s.rowLimit && m_combinedBranches) {
        limitedFirst(s, nullptr, true);
        const size_t rerouted = m_rerouted.size();
        limitedSelect(s, nullptr, o);
        // The next branch must not read its columns through this branch's view.
        m_rerouted.resize(rerouted, Rerouted{nullptr, {}, {}});
        return;
    }
    std::string from;
    fromAndWhere(s, from);
    selectCore(s, from, o);
}

// FROM arrives as finished text because limitedSelect passes its view of the first rows in place
// of the real tables and WHERE.
void Emitter::selectCore(const Select &s, const std::string &from, std::string &o)
{
    o += s.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (i)
            o += ", ";
        selectItem(s.items[i], o);
    }
    o += from;
    if (s.grouped) {
        // Oracle groups by a constant as by one group; the engines would read a number as a
        // position, and PostgreSQL refuses other constants.
        o += " GROUP BY ";
        for (size_t i = 0; i < s.groupBy.size(); ++i) {
            if (i)
                o += ", ";
            // GROUP BY 1 becomes GROUP BY CAST(1 AS NUMERIC), which is a value and no longer the
            // first column.
            const bool constant = isConstant(*s.groupBy[i]);
            if (constant)
                o += "CAST(";
            expr(*s.groupBy[i], o);
            if (constant)
                o += s.groupBy[i]->type == Type::Number ? " AS NUMERIC)" : " AS TEXT)";
        }
    }
    if (s.having) {
        o += " HAVING ";
        expr(*s.having, o);
    }
}

void Emitter::fromAndWhere(const Select &s, std::string &o)
{
    o += " FROM ";
    for (size_t i = 0; i < s.from.size(); ++i) {
        // fromOrder, when filled, holds indexes into from: {1, 0} writes the second item first. A
        // comma is put only before an item without a join, since tableRef writes the join's own
        // keyword.
        const TableRef &ref = s.from[s.fromOrder.empty() ? i : s.fromOrder[i]];
        if (i && ref.join.empty())
            o += ", ";
        tableRef(ref, o);
    }
    if (s.where) {
        o += " WHERE ";
        const std::string implied = impliedConditions(s);
        if (implied.empty()) {
            expr(*s.where, o);
            return;
        }
        // AND binds tighter than OR: without the parentheses, a OR b AND implied would filter only
        // the rows of b.
        o += '(';
        expr(*s.where, o);
        o += ") AND ";
        o += implied;
    }
}

void Emitter::selectItem(const SelectItem &item, std::string &o)
{
    if (item.expr) {
        expr(*item.expr, o);
        o += " AS ";
        o += quotedName(item.name);
        return;
    }
    // Without known columns the star is passed on for the engine to expand.
    if (!item.expandedKnown) {
        if (item.qualifier) {
            ident(*item.qualifier, o);
            o += '.';
        }
        o += '*';
        return;
    }
    // The reference is worked out again only when the source changes, as a star over several
    // tables lists columns source by source.
    const TableRef *last = nullptr;
    std::string ref;
    for (size_t i = 0; i < item.expanded.size(); ++i) {
        const SelectItem::Expanded &x = item.expanded[i];
        // Outside a view of first rows the table itself is out of reach, so the column is read
        // from the view and given its own name back.
        if (const std::string *through = rerouted(x.source, x.column.name)) {
            o += i ? ", " : "";
            o += *through + " AS " + quotedName(x.column.name);
            continue;
        }
        if (x.source != last) {
            last = x.source;
            ref = refOf(*x.source);
        }
        if (i)
            o += ", ";
        if (!ref.empty()) {
            o += ref;
            o += '.';
        }
        const std::string name = quotedName(x.column.name);
        o += name;
        o += " AS ";
        o += name;
    }
}

void Emitter::tableRef(const TableRef &ref, std::string &o)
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
        o += routineName(ref.name);
        o += '(';
        list(ref.args, o);
        o += ')';
        break;
    }
    // A nonzero repeatedAlias replaces the written alias by a numbered one: 2 gives
    // korax_repeat_2.
    if (ref.alias && ref.repeatedAlias) {
        o += " AS korax_repeat_" + std::to_string(ref.repeatedAlias);
    } else if (ref.alias) {
        o += " AS ";
        ident(*ref.alias, o);
    } else if (ref.kind == TableRef::Kind::Function) {
        // named as refOf names it, whatever the engine calls the routine
        o += " AS ";
        o += mangledRoutineName(lowerDotted(ref.name));
    } else if (ref.kind == TableRef::Kind::View) {
        // refOf returns an empty text for such a view, so its columns are written unqualified and
        // nothing depends on this alias.
        const std::string alias = viewAlias();
        if (!alias.empty()) {
            o += " AS ";
            o += alias;
        }
    }
    // ON takes precedence; USING is written only when there is no ON condition.
    if (ref.on) {
        o += " ON ";
        expr(*ref.on, o);
    } else if (!ref.usingColumns.empty()) {
        o += " USING (";
        for (size_t i = 0; i < ref.usingColumns.size(); ++i) {
            if (i)
                o += ", ";
            ident(ref.usingColumns[i], o);
        }
        o += ')';
    }
}

void Emitter::dml(const Dml &d, std::string &o)
{
    switch (d.kind) {
    case Dml::Kind::Insert:
        o += "INSERT INTO ";
        tableName(d.table, d.sessionTable, o);
        for (size_t i = 0; i < d.columns.size(); ++i) {
            o += i ? ", " : " (";
            ident(d.columns[i], o);
        }
        if (!d.columns.empty())
            o += ')';
        if (d.query) {
            o += ' ';
            insertedQuery(d, o);
            return;
        }
        o += " VALUES (";
        for (size_t i = 0; i < d.values.size(); ++i) {
            if (i)
                o += ", ";
            // There may be fewer targets than values; a value past their end is stored with a
            // default Target.
            stored(*d.values[i], i < d.targets.size() ? d.targets[i] : Target(), o);
        }
        o += ')';
        return;
    case Dml::Kind::Update:
        o += "UPDATE ";
        tableName(d.table, d.sessionTable, o);
        if (d.alias) {
            o += " AS ";
            ident(*d.alias, o);
        }
        o += " SET ";
        // While SET is written, ROWNUM reads the numbered view's column. The view itself is added
        // by numberedRows, after the assignments.
        if (d.numbersRows)
            m_rownumAs = std::string(kNumberedView) + "." + quotedName("KORAX_ROWNUM");
        for (size_t i = 0; i < d.set.size(); ++i) {
            if (i)
                o += ", ";
            // The assigned column is written without its qualifier: PostgreSQL refuses the table's
            // alias on the left side in SET.
            ident(d.set[i].column.back(), o);
            o += " = ";
            stored(*d.set[i].value, d.set[i].target, o);
        }
        // Cleared before numberedRows writes the view, whose own conditions cannot refer to the
        // view they define.
        m_rownumAs.clear();
        if (d.numbersRows) {
            // numberedRows writes FROM and WHERE itself, taking the conditions from limitedRows,
            // which must be set whenever numbersRows is.
            numberedRows(*d.limitedRows, o);
            return;
        }
        break;
    case Dml::Kind::Delete:
        o += "DELETE FROM ";
        tableName(d.table, d.sessionTable, o);
        if (d.alias) {
            o += " AS ";
            ident(*d.alias, o);
        }
        break;
    }
    // limitedRows starts its own WHERE, and so does the block below, so a statement may carry only
    // one of the two.
    if (d.limitedRows)
        limitedRows(*d.limitedRows, o);
    if (d.where) {
        o += " WHERE ";
        expr(*d.where, o);
    }
}

// Neither engine's planner can tell that a join compared through an OR needs a non-NULL value
// of one table in every branch: said as a filter of that table, its scan drops the rows that
// cannot join (a counting inventory, without bounds, joins no reading).
std::string Emitter::impliedConditions(const Select &s)
{
    std::string o;
    // Values of one entry are joined by OR, entries by AND: {a, b} and {c} give ((a) IS NOT NULL
    // OR (b) IS NOT NULL) AND ((c) IS NOT NULL). Without entries the text stays empty, and
    // fromAndWhere writes the WHERE alone.
    for (const ImpliedNotNull &implied : impliedNotNull(s)) {
        if (!o.empty())
            o += " AND ";
        o += '(';
        for (size_t i = 0; i < implied.values.size(); ++i) {
            if (i)
                o += " OR ";
            o += '(';
            expr(*implied.values[i], o);
            o += ") IS NOT NULL";
        }
        o += ')';
    }
    return o;
}

} // namespace korax::server::dialect
