// ROWNUM's limit: the rows a select produces are numbered before it groups, aggregates,
// removes duplicates or is sorted, so such a select counts its first rows in an inline
// view and does the rest outside it.
#include "emit.h"

#include "ora_errors.h"

#include "tokenizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace korax::server::dialect {

using namespace ast;

namespace {

// The source columns a select reads outside its FROM and WHERE, and whether each
// name could be placed.
struct Reads
{
    std::vector<const TableRef *> sources;
    std::vector<std::pair<const TableRef *, std::string>> columns;
    bool unknown = false;

    bool ours(const TableRef *t) const { return std::find(sources.begin(), sources.end(), t) != sources.end(); }
    void add(const TableRef *source, const std::string &column)
    {
        for (const auto &[s, c] : columns)
            if (s == source && equalsIgnoreCase(c, column))
                return;
        columns.emplace_back(source, column);
    }
};

void readsOf(const Query &q, Reads &r);

void readsOf(const Expr &e, Reads &r)
{
    if (e.kind == Expr::Kind::Name && !e.routine && !e.resultColumn) {
        if (!e.source) {
            // An alias of the select list, or a name the catalogue does not know.
            r.unknown = true;
        } else if (r.ours(e.source)) {
            const std::string written = e.path.back().bare();
            std::string column = written;
            for (const Column &c : e.source->columns)
                if (equalsIgnoreCase(c.name, written))
                    column = c.name;
            r.add(e.source, column);
        }
    }
    for (const ExprPtr &a : e.args)
        readsOf(*a, r);
    for (const ExprPtr &a : e.partitionBy)
        readsOf(*a, r);
    for (const OrderItem &o : e.overOrderBy)
        readsOf(*o.expr, r);
    if (e.query)
        readsOf(*e.query, r);
}

void readsOf(const Select &s, Reads &r)
{
    for (const SelectItem &item : s.items)
        if (item.expr)
            readsOf(*item.expr, r);
    for (const TableRef &t : s.from) {
        if (t.query)
            readsOf(*t.query, r);
        if (t.on)
            readsOf(*t.on, r);
        for (const ExprPtr &a : t.args)
            readsOf(*a, r);
    }
    if (s.where)
        readsOf(*s.where, r);
    for (const ExprPtr &g : s.groupBy)
        readsOf(*g, r);
    if (s.having)
        readsOf(*s.having, r);
    if (s.rowLimit)
        readsOf(*s.rowLimit->value, r);
}

void readsOf(const Query &q, Reads &r)
{
    for (const CommonTable &t : q.with)
        readsOf(*t.query, r);
    for (const Branch &b : q.branches) {
        if (b.select)
            readsOf(*b.select, r);
        else
            readsOf(*b.nested, r);
    }
    for (const OrderItem &o : q.orderBy)
        readsOf(*o.expr, r);
}

// A number written in the statement, signed or in parentheses.
std::optional<double> literalValue(const Expr &e)
{
    if (e.kind == Expr::Kind::Paren)
        return literalValue(*e.args[0]);
    if (e.kind == Expr::Kind::Sign) {
        const std::optional<double> v = literalValue(*e.args[0]);
        if (!v)
            return v;
        return e.text == "-" ? -*v : *v;
    }
    if (e.kind != Expr::Kind::Number)
        return std::nullopt;
    // The statement's own decimal point, whatever the process's locale.
    double v = 0;
    const auto read = std::from_chars(e.text.data(), e.text.data() + e.text.size(), v);
    if (read.ec != std::errc() || read.ptr != e.text.data() + e.text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool aggregates(const Expr &e)
{
    if (e.kind == Expr::Kind::Call && e.aggregate)
        return true;
    for (const ExprPtr &a : e.args)
        if (aggregates(*a))
            return true;
    return false;
}

// What the select reads outside FROM and WHERE, those of its own sources.
Reads outerReads(const Select &s, const std::vector<OrderItem> *orderBy)
{
    Reads r;
    for (const TableRef &t : s.from)
        r.sources.push_back(&t);
    for (const SelectItem &item : s.items) {
        if (item.expr) {
            readsOf(*item.expr, r);
            continue;
        }
        if (!item.expandedKnown) {
            r.unknown = true;
            continue;
        }
        for (const SelectItem::Expanded &x : item.expanded)
            r.add(x.source, x.column.name);
    }
    for (const ExprPtr &g : s.groupBy)
        readsOf(*g, r);
    if (s.having)
        readsOf(*s.having, r);
    if (orderBy)
        for (const OrderItem &o : *orderBy)
            readsOf(*o.expr, r);
    return r;
}

} // namespace

const std::string *Emitter::rerouted(const TableRef *source, std::string_view column) const
{
    if (!source)
        return nullptr;
    for (const Rerouted &r : m_rerouted)
        if (r.source == source && equalsIgnoreCase(r.column, column))
            return &r.name;
    return nullptr;
}

bool Emitter::limitedFirst(const Select &s, const std::vector<OrderItem> *orderBy, bool combined)
{
    const bool ordered = orderBy && !orderBy->empty();
    bool aggregated = s.grouped || s.having;
    for (const SelectItem &item : s.items)
        aggregated = aggregated || (item.expr && aggregates(*item.expr));
    if (!aggregated && !s.distinct && !ordered && !combined)
        return false;
    // Columns the view of the first rows cannot name (those of a recursive WITH query read in
    // its own recursive branch): a limit taken after the rest would give other rows.
    if (outerReads(s, orderBy).unknown)
        throw oraErrorAt(s.offset, Ora::Unimplemented,
                         {"ROWNUM in a select that groups, aggregates, removes duplicates, is sorted or combined, "
                          "over a query whose columns are not known"});
    return true;
}

void Emitter::limitedSelect(const Select &s, const std::vector<OrderItem> *orderBy, std::string &o)
{
    // The query's ORDER BY reads through the same view.
    const Reads reads = outerReads(s, orderBy);
    const std::string view = "korax_rownum" + std::to_string(++m_limitedViews);
    std::string inner = "SELECT ";
    std::vector<Rerouted> through;
    if (reads.columns.empty())
        inner += "1 AS " + quotedName("K0");
    for (size_t i = 0; i < reads.columns.size(); ++i) {
        const auto &[source, column] = reads.columns[i];
        const std::string ref = refOf(*source);
        const std::string name = quotedName("K" + std::to_string(i + 1));
        inner += (i ? ", " : "") + (ref.empty() ? std::string() : ref + ".") + quotedName(column) + " AS " + name;
        through.push_back(Rerouted{source, column, view + "." + name});
    }
    fromAndWhere(s, inner);
    inner += " LIMIT ";
    rowCount(*s.rowLimit, inner);
    // The first rows as the sources produce them: no engine may merge the view into the
    // select around it and take the rows after sorting (SQLite would, without an OFFSET).
    inner += " OFFSET 0";
    m_rerouted.insert(m_rerouted.end(), through.begin(), through.end());
    selectCore(s, " FROM (" + inner + ") AS " + view, o);
}

void Emitter::limitedRows(const Select &s, std::string &o)
{
    const std::string key(rowKey());
    o += " WHERE " + key + " IN (SELECT " + key;
    fromAndWhere(s, o);
    if (s.rowLimit)
        rowLimit(*s.rowLimit, o);
    o += ')';
}

// Oracle numbers the rows an UPDATE changes as it meets them: the engine numbers the rows
// of a select of the same table with the same WHERE, and the UPDATE joins its rows to
// them by row key (neither engine allows a window function in SET itself).
void Emitter::numberedRows(const Select &s, std::string &o)
{
    const std::string key(rowKey());
    const std::string ref = refOf(s.from.front());
    // Names no plant table's column has: SET reads the table's columns unqualified.
    const std::string rowKeyName = quotedName("KORAX_ROW_KEY");
    o += " FROM (SELECT " + ref + "." + key + " AS " + rowKeyName + ", row_number() OVER () AS "
         + quotedName("KORAX_ROWNUM");
    fromAndWhere(s, o);
    if (s.rowLimit)
        rowLimit(*s.rowLimit, o);
    // Its window function keeps either engine from merging the view into the UPDATE's join:
    // the rows are numbered as the table gives them.
    o += ") AS " + std::string(kNumberedView) + " WHERE " + ref + "." + key + " = " + kNumberedView + "." + rowKeyName;
}

// ROWNUM takes the values 1, 2, ... only while its condition holds: <= n and < n let the
// first rows through, = 1 one row, > and >= below 1 every row, any other bound none.
void Emitter::rowCount(const RowLimit &limit, std::string &o)
{
    if (const std::optional<double> bound = literalValue(*limit.value)) {
        // Counted here: the statement needs none of the server's functions.
        const double b = *bound;
        const double whole = std::floor(b);
        double n = 0;
        if (limit.op == "<=")
            n = b >= 1 ? whole : 0;
        else if (limit.op == "<")
            n = b > 1 ? (whole == b ? b - 1 : whole) : 0;
        else if (limit.op == "=")
            n = b == 1 ? 1 : 0;
        else if (limit.op == ">")
            n = b < 1 ? 9.2e18 : 0;
        else
            n = b <= 1 ? 9.2e18 : 0;
        o += n >= 9.2e18 ? std::string("9223372036854775807") : std::to_string(static_cast<long long>(n));
        return;
    }
    std::string v;
    asNumber(*limit.value, v);
    v = "(" + v + ")";
    const std::string every = "9223372036854775807";
    std::string truncated = helper(Helper::Trunc) + "(" + v + ")";
    if (limit.op == "<=")
        o += "(CASE WHEN " + v + " >= 1 THEN " + truncated + " ELSE 0 END)";
    else if (limit.op == "<")
        o += "(CASE WHEN " + v + " > 1 THEN (CASE WHEN " + truncated + " = " + v + " THEN " + v + " - 1 ELSE "
             + truncated + " END) ELSE 0 END)";
    else if (limit.op == "=")
        o += "(CASE WHEN " + v + " = 1 THEN 1 ELSE 0 END)";
    else if (limit.op == ">")
        o += "(CASE WHEN " + v + " < 1 THEN " + every + " ELSE 0 END)";
    else
        o += "(CASE WHEN " + v + " <= 1 THEN " + every + " ELSE 0 END)";
}

} // namespace korax::server::dialect
