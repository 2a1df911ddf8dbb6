// Selects Oracle groups in ways the engines do not, written anew as inline views they read:
// group functions of group functions (the inner ones per group of the GROUP BY, the outer
// ones over those groups, one row), and HAVING without GROUP BY (the rows one group).
#include "resolve_rules.h"

#include "ora_errors.h"
#include "tokenizer.h"

#include <algorithm>
#include <array>

namespace korax::server::dialect {

using namespace ast;

bool isAggregateName(const Expr &call)
{
    if (call.kind != Expr::Kind::Call || call.path.size() != 1 || call.path[0].quoted || call.over)
        return false;
    for (std::string_view a : {"COUNT", "SUM", "AVG", "MIN", "MAX"})
        if (equalsIgnoreCase(call.path[0].text, a))
            return true;
    return false;
}

namespace {

// How deep group functions nest in e, subqueries (blocks of their own) not looked into.
int depth(const Expr &e)
{
    int inner = 0;
    for (const ExprPtr &a : e.args)
        inner = std::max(inner, depth(*a));
    for (const ExprPtr &a : e.partitionBy)
        inner = std::max(inner, depth(*a));
    for (const OrderItem &o : e.overOrderBy)
        inner = std::max(inner, depth(*o.expr));
    return inner + (isAggregateName(e) ? 1 : 0);
}

// The outermost group function of a chain nested deeper than `most`.
const Expr *tooDeep(const Expr &e, int most)
{
    if (depth(e) <= most)
        return nullptr;
    if (isAggregateName(e))
        return &e;
    for (const ExprPtr &a : e.args)
        if (const Expr *found = tooDeep(*a, most))
            return found;
    return &e;
}

// An item over the groups reads nothing but outer group functions and constants: a column
// or a group function of one level outside them has no single value (ORA-00937).
const Expr *outsideOuterFunctions(const Expr &e)
{
    if (isAggregateName(e))
        return depth(e) == 2 ? nullptr : &e;
    if (e.kind == Expr::Kind::Name || e.kind == Expr::Kind::Rownum)
        return &e;
    for (const ExprPtr &a : e.args)
        if (const Expr *found = outsideOuterFunctions(*a))
            return found;
    return nullptr;
}

// The inline view's column names: quoted, so no name of the statement meets them.
constexpr std::array<std::string_view, 16> kInnerNames = {
    "\"group 1\"",  "\"group 2\"",  "\"group 3\"",  "\"group 4\"",  "\"group 5\"",  "\"group 6\"",
    "\"group 7\"",  "\"group 8\"",  "\"group 9\"",  "\"group 10\"", "\"group 11\"", "\"group 12\"",
    "\"group 13\"", "\"group 14\"", "\"group 15\"", "\"group 16\""};

// The inner group functions under outer ones move into the view's select list; a column
// of the view takes each one's place.
void moveInner(ExprPtr &e, bool underOuter, Select &view)
{
    if (isAggregateName(*e) && underOuter) {
        if (view.items.size() == kInnerNames.size())
            throw oraErrorAt(e->offset, Ora::Unimplemented, {"more than 16 group functions under group functions"});
        const Ident name{kInnerNames[view.items.size()], true, e->offset};
        SelectItem item;
        item.offset = e->offset;
        item.alias = name;
        item.text = name.bare();
        auto column = std::make_unique<Expr>(Expr::Kind::Name, e->offset);
        column->path.push_back(name);
        item.expr = std::move(e);
        view.items.push_back(std::move(item));
        e = std::move(column);
        return;
    }
    for (ExprPtr &a : e->args)
        moveInner(a, underOuter || isAggregateName(*e), view);
}

// Reads a column, a routine or a group function outside subqueries.
bool readsRows(const Expr &e)
{
    if (isAggregateName(e) || e.kind == Expr::Kind::Name || e.kind == Expr::Kind::Rownum)
        return true;
    for (const ExprPtr &a : e.args)
        if (readsRows(*a))
            return true;
    return false;
}

// FROM, WHERE and HAVING move into an inline view of one column per item of `view`.
void intoView(Select &s, std::unique_ptr<Select> view)
{
    view->offset = s.offset;
    view->from = std::move(s.from);
    view->where = std::move(s.where);
    view->grouped = s.grouped;
    view->groupBy = std::move(s.groupBy);
    view->having = std::move(s.having);
    TableRef ref;
    ref.kind = TableRef::Kind::View;
    ref.offset = s.offset;
    ref.query = std::make_unique<Query>();
    ref.query->offset = s.offset;
    ref.query->branches.emplace_back();
    ref.query->branches.back().select = std::move(view);
    s.from.clear();
    s.from.push_back(std::move(ref));
    s.where.reset();
    s.grouped = false;
    s.groupBy.clear();
    s.having.reset();
}

// HAVING without GROUP BY over a select list of constants: the rows are one group, which the
// view counts, so that the engines see a select that aggregates.
void oneGroup(Select &s)
{
    if (!s.having || s.grouped)
        return;
    for (const SelectItem &item : s.items)
        if (!item.expr || readsRows(*item.expr))
            return;
    auto view = std::make_unique<Select>();
    SelectItem count;
    count.offset = s.offset;
    count.alias = Ident{kInnerNames[0], true, s.offset};
    count.text = count.alias->bare();
    count.expr = std::make_unique<Expr>(Expr::Kind::Call, s.offset);
    count.expr->path.push_back(Ident{"COUNT", false, s.offset});
    count.expr->star = true;
    view->items.push_back(std::move(count));
    intoView(s, std::move(view));
}

} // namespace

void nestGroupFunctions(Select &s)
{
    if (s.having)
        if (const Expr *deep = tooDeep(*s.having, 1))
            throw oraErrorAt(deep->offset, Ora::NestedTooDeeply);
    bool nested = false;
    for (const SelectItem &item : s.items) {
        if (!item.expr)
            continue;
        if (const Expr *deep = tooDeep(*item.expr, 2))
            throw oraErrorAt(deep->offset, Ora::NestedTooDeeply);
        nested = nested || depth(*item.expr) == 2;
    }
    if (!nested)
        return oneGroup(s);
    if (!s.grouped)
        throw oraErrorAt(s.items.front().offset, Ora::NestedWithoutGroupBy);
    for (const SelectItem &item : s.items) {
        const Expr *outside = item.expr ? outsideOuterFunctions(*item.expr) : nullptr;
        if (!item.expr || outside)
            throw oraErrorAt(outside ? outside->offset : item.offset, Ora::NotSingleGroup);
    }
    // FROM, WHERE, GROUP BY and HAVING make the groups inside the view.
    auto view = std::make_unique<Select>();
    for (SelectItem &item : s.items)
        moveInner(item.expr, false, *view);
    intoView(s, std::move(view));
    s.nestedGroups = true;
}

void orderedOverGroups(const Query &q, const std::function<void()> &resolve)
{
    const Select *s = q.branches.size() == 1 ? q.branches.front().select.get() : nullptr;
    if (!s || !s->nestedGroups)
        return resolve();
    try {
        resolve();
    } catch (const Error &e) {
        if (e.code() != static_cast<int>(Ora::InvalidIdentifier))
            throw;
        Error notGrouped = oraError(Ora::NotGroupByExpression);
        notGrouped.setOffset(e.offset());
        throw notGrouped;
    }
}

} // namespace korax::server::dialect
