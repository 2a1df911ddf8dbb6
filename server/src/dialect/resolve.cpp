#include "resolve.h"

#include "ora_errors.h"
#include "resolve_functions.h"
#include "resolve_rules.h"
#include "resolve_types.h"
#include "tokenizer.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

// The FROM items one select core sees, and the cores around it.
struct Scope
{
    // These point into the select's own FROM list, and resolved names keep the same pointers. That
    // list must therefore not grow, shrink or be reordered once resolving has begun.
    std::vector<const TableRef *> sources;
    const Scope *parent = nullptr;
};

// Which columns of a select core's own sources an expression reads outside
// aggregates, and whether it holds an aggregate: GROUP BY is checked with it.
struct Usage
{
    std::vector<std::string> columns;  // "ALIAS.COLUMN"
    bool aggregate = false;
};

class Resolver
{
public:
    Resolver(const Catalogue &catalogue, std::vector<BindType> binds) : m_catalogue(catalogue), m_binds(std::move(binds))
    {
    }

    void query(Query &q, const Scope *parent);
    void dml(Dml &d);
    void limitRows(Dml &d);
    void expr(Expr &e, const Scope &scope);
    std::optional<Error> bindFailure() const { return m_bindFailure; }

private:
    // What one select core reads, clause by clause, for the GROUP BY rules.
    struct Grouping
    {
        // Runs parallel to the select items, as groupBy does to the grouping expressions;
        // checkGrouping() matches them by index.
        std::vector<Usage> items;
        std::vector<Usage> groupBy;
        Usage having;
    };
    void branch(Branch &b, const Scope *parent, Scope &scope, std::vector<Column> &columns, bool &known,
                Grouping &grouping);
    void select(Select &s, const Scope *parent, Scope &scope, std::vector<Column> &columns, bool &known,
                Grouping &grouping);
    void tableRef(TableRef &ref, Scope &scope);
    void selectItem(SelectItem &item, const Scope &scope, std::vector<Column> &columns, bool &known);
    void orderItem(const Query &q, Expr &e, const Scope &first);
    void takeRowLimit(Select &s);
    void checkTableName(const Path &name, size_t offset) const;
    void outerJoins(Select &s);
    static void rownumLeft(const Expr &where);
    void checkGrouping(const Select &s, const Grouping &g, const std::vector<OrderItem> &orderBy,
                       const std::vector<Usage> &order) const;
    void name(Expr &e, const Scope &scope);
    std::vector<Column> tableColumns(const std::string &lowerName) const;

    const Catalogue &m_catalogue;
    std::vector<BindType> m_binds;  // per bind of the statement
    // Common table expressions seen so far: lower-case name -> columns.
    std::vector<std::pair<std::string, std::vector<Column>>> m_ctes;
    bool m_outerJoinAllowed = false;  // reading the conditions of a WHERE
    std::optional<Error> m_bindFailure;  // an error while no more binds than m_binds says hold DATEs
    bool m_orderByNames = false;      // reading ORDER BY, whose names the engine may know as aliases
    // Null while nothing is collected, as in FROM and WHERE, whose reads are not subject to the
    // GROUP BY rules.
    Usage *m_usage = nullptr;        // where the current select item's reads go
    const Scope *m_usageScope = nullptr;  // the select core they belong to
};

std::vector<Column> Resolver::tableColumns(const std::string &lowerName) const
{
    std::vector<Column> cols;
    if (lowerName == "dual" || lowerName == "sys.dual") {
        cols.push_back(Column{"DUMMY", false, false, false, {}});
        return cols;
    }
    for (auto it = m_ctes.rbegin(); it != m_ctes.rend(); ++it)
        if (it->first == lowerName)
            return it->second;
    if (!m_catalogue.columnsOf)
        return cols;
    for (const Catalogue::Column &c : m_catalogue.columnsOf(lowerName))
        cols.push_back(Column{toUpperAscii(c.name), c.isDate, c.isText, c.isChar, c.declared,
                              c.declared.kind == DeclaredType::Kind::Number});
    return cols;
}

void Resolver::query(Query &q, const Scope *parent)
{
    const bool outerJoinAllowed = m_outerJoinAllowed;
    m_outerJoinAllowed = false;
    for (CommonTable &t : q.with) {
        // A recursive one reads itself, its columns not yet known.
        m_ctes.emplace_back(t.name.lower(), std::vector<Column>());
        const size_t at = m_ctes.size() - 1;
        query(*t.query, parent);
        std::vector<Column> cols = t.query->columns;
        for (size_t i = 0; i < t.columns.size() && i < cols.size(); ++i)
            cols[i].name = t.columns[i].oracle();
        m_ctes[at].second = t.query->columnsKnown ? std::move(cols) : std::vector<Column>();
    }
    Scope first;
    Grouping firstGrouping;
    branch(q.branches.front(), parent, first, q.columns, q.columnsKnown, firstGrouping);
    for (size_t i = 1; i < q.branches.size(); ++i) {
        Scope scope;
        std::vector<Column> more;
        bool moreKnown = false;
        Grouping grouping;
        branch(q.branches[i], parent, scope, more, moreKnown, grouping);
        if (q.columnsKnown && moreKnown && more.size() != q.columns.size())
            throw oraErrorAt(q.branches[i].select ? q.branches[i].select->offset : q.offset, Ora::WrongResultColumns);
        if (q.branches[i].select)
            checkGrouping(*q.branches[i].select, grouping, {}, {});
        for (size_t c = 0; c < q.columns.size() && c < more.size(); ++c) {
            Column &column = q.columns[c];
            sameBranchTypes(column, more[c], q.branches[i].select ? q.branches[i].select->offset : q.offset);
            // a first branch's NULL takes the type of the branches after it
            if (column.type() == Type::Unknown) {
                column.isText = more[c].isText;
                column.isNumber = more[c].isNumber;
            }
            column.isDate = column.isDate || more[c].isDate;
        }
    }
    // ORDER BY reads the first branch's sources; for a single select it obeys its GROUP BY too.
    std::vector<Usage> order(q.orderBy.size());
    Usage *const outerUsage = m_usage;
    const Scope *const outerUsageScope = m_usageScope;
    m_usageScope = &first;
    for (size_t i = 0; i < q.orderBy.size(); ++i) {
        m_usage = &order[i];
        m_orderByNames = !q.columnsKnown;
        orderedOverGroups(q, [&] { orderItem(q, *q.orderBy[i].expr, first); });
        m_orderByNames = false;
    }
    m_usage = outerUsage;
    m_usageScope = outerUsageScope;
    if (q.branches.front().select) {
        const bool single = q.branches.size() == 1;
        static const std::vector<OrderItem> noOrder;
        static const std::vector<Usage> noUsage;
        checkGrouping(*q.branches.front().select, firstGrouping, single ? q.orderBy : noOrder,
                      single ? order : noUsage);
    }
    m_outerJoinAllowed = outerJoinAllowed;
}

// Handles either a parenthesised query or a select. For the former scope and grouping stay empty,
// so an ORDER BY outside finds no sources in it.
void Resolver::branch(Branch &b, const Scope *parent, Scope &scope, std::vector<Column> &columns, bool &known,
                      Grouping &grouping)
{
    if (b.nested) {
        query(*b.nested, parent);
        columns = b.nested->columns;
        known = b.nested->columnsKnown;
        return;
    }
    select(*b.select, parent, scope, columns, known, grouping);
}

void Resolver::select(Select &s, const Scope *parent, Scope &scope, std::vector<Column> &columns, bool &known,
                      Grouping &g)
{
    nestGroupFunctions(s);
    scope.parent = parent;
    Usage *const outerUsage = m_usage;
    const Scope *const outerUsageScope = m_usageScope;
    m_usage = nullptr;
    m_usageScope = &scope;
    for (TableRef &ref : s.from)
        tableRef(ref, scope);
    known = true;
    g.items.resize(s.items.size());
    for (size_t i = 0; i < s.items.size(); ++i) {
        m_usage = &g.items[i];
        selectItem(s.items[i], scope, columns, known);
    }
    m_usage = nullptr;
    takeRowLimit(s);
    if (s.where) {
        m_outerJoinAllowed = true;
        expr(*s.where, scope);
        m_outerJoinAllowed = false;
        outerJoins(s);
        if (s.where)
            rownumLeft(*s.where);
    }
    g.groupBy.resize(s.groupBy.size());
    for (size_t i = 0; i < s.groupBy.size(); ++i) {
        m_usage = &g.groupBy[i];
        expr(*s.groupBy[i], scope);
    }
    m_usage = &g.having;
    if (s.having)
        expr(*s.having, scope);
    m_usage = nullptr;
    if (s.rowLimit)
        expr(*s.rowLimit->value, scope);
    m_usage = outerUsage;
    m_usageScope = outerUsageScope;
}

void Resolver::tableRef(TableRef &ref, Scope &scope)
{
    switch (ref.kind) {
    case TableRef::Kind::View:
        // An inline view sees the queries around, not its siblings.
        query(*ref.query, scope.parent);
        ref.columns = ref.query->columns;
        ref.known = ref.query->columnsKnown;
        break;
    case TableRef::Kind::Function:
        for (ExprPtr &a : ref.args)
            expr(*a, scope);
        ref.columns = tableColumns(lowerDotted(ref.name));
        ref.known = !ref.columns.empty();
        ref.aliasName = ref.name.back().bare();
        break;
    case TableRef::Kind::Table: {
        const std::string lower = lowerDotted(ref.name);
        checkTableName(ref.name, ref.offset);
        ref.columns = tableColumns(lower);
        ref.known = !ref.columns.empty();
        ref.sessionTable = m_catalogue.isSessionTable && m_catalogue.isSessionTable(lower);
        ref.aliasName = ref.name.back().bare();
        break;
    }
    }
    if (ref.alias)
        ref.aliasName = ref.alias->bare();
    ref.repeatedAlias = ref.alias ? repeatedAlias(ref.aliasName, scope.sources) : 0;
    scope.sources.push_back(&ref);
    if (ref.on)
        expr(*ref.on, scope);
}

void Resolver::selectItem(SelectItem &item, const Scope &scope, std::vector<Column> &columns, bool &known)
{
    if (item.expr) {
        expr(*item.expr, scope);
        const Expr &e = *item.expr;
        item.name = item.alias                                          ? item.alias->oracle()
            : e.kind == Expr::Kind::Name && !e.routine                   ? e.path.back().oracle()
                                                                         : item.text;
        columns.push_back(Column{item.name, e.type == Type::Date, e.type == Type::Text, e.padded, {}, e.type == Type::Number});
        return;
    }
    // * or alias.*
    const std::string qualifier = item.qualifier ? item.qualifier->bare() : std::string();
    bool complete = true;
    bool matched = false;
    for (const TableRef *src : scope.sources) {
        if (item.qualifier && !equalsIgnoreCase(src->aliasName, qualifier))
            continue;
        matched = true;
        if (!src->known) {
            complete = false;
            break;
        }
        for (const Column &c : src->columns) {
            // An inline view's two columns of one name cannot both be read.
            for (const Column &other : src->columns)
                if (&other != &c && other.name == c.name)
                    throw oraErrorAt(item.offset, Ora::ColumnAmbiguous);
            item.expanded.push_back(SelectItem::Expanded{src, c});
        }
    }
    if (!matched && item.qualifier)
        throw oraErrorAt(item.offset, Ora::InvalidIdentifier, {"\"" + toUpperAscii(qualifier) + "\""});
    item.expandedKnown = complete && !item.expanded.empty();
    if (!item.expandedKnown) {
        item.expanded.clear();
        known = false;
        return;
    }
    for (const SelectItem::Expanded &x : item.expanded)
        columns.push_back(x.column);
}

// An ORDER BY item. A one-part name that is the name of exactly one result column
// (an alias as written, quoted ones exactly) is that column, before any column of
// the sources. A compound query orders by its first branch's result columns or
// their positions only; a SELECT DISTINCT only by what it selects.
void Resolver::orderItem(const Query &q, Expr &e, const Scope &first)
{
    const Select *single = q.branches.size() == 1 ? q.branches.front().select.get() : nullptr;
    if (e.kind == Expr::Kind::Name && e.path.size() == 1 && !e.outerJoin) {
        const std::string name = e.path[0].oracle();
        size_t position = 0;
        size_t matches = 0;
        if (q.columnsKnown) {
            for (size_t i = 0; i < q.columns.size(); ++i)
                if (q.columns[i].name == name && ++matches == 1)
                    position = i + 1;
        } else if (single) {
            for (const SelectItem &item : single->items)
                matches += item.expr && item.name == name ? 1 : 0;
            // Columns behind an unknown * leave the name to the engine.
            if (matches == 1)
                return;
        }
        if (matches == 1 || (matches > 1 && !single)) {
            const Column &c = q.columns[position - 1];
            e.resultColumn = position;
            e.type = c.type();
            return;
        }
    }
    // A position names a column of the result.
    if (e.kind == Expr::Kind::Number && q.columnsKnown) {
        const std::string text(e.text);
        if (text.find_first_not_of("0123456789") == std::string::npos
            && (text.size() > 6 || std::stoul(text) < 1 || std::stoul(text) > q.columns.size()))
            throw oraErrorAt(e.offset, Ora::OrderByNotPosition);
    }
    if (!single) {
        if (e.kind == Expr::Kind::Number)
            return;
        if (!q.columnsKnown)
            return expr(e, first);
        if (e.kind == Expr::Kind::Name)
            throw oraErrorAt(e.offset, Ora::InvalidIdentifier, {"\"" + e.path.back().oracle() + "\""});
        throw oraErrorAt(e.offset, Ora::OrderByNotPosition);
    }
    expr(e, first);
    if (!single->distinct || e.kind == Expr::Kind::Number)
        return;
    for (const SelectItem &item : single->items) {
        if (item.expr && sameExpr(e, *item.expr))
            return;
        if (item.expr && item.expr->kind == Expr::Kind::Name && e.kind == Expr::Kind::Name && e.source
            && e.source == item.expr->source && equalsIgnoreCase(e.path.back().bare(), item.expr->path.back().bare()))
            return;
        if (!item.expr) {
            for (const SelectItem::Expanded &x : item.expanded)
                if (e.kind == Expr::Kind::Name && e.source == x.source
                    && equalsIgnoreCase(e.path.back().bare(), x.column.name))
                    return;
            if (!item.expandedKnown)
                return;
        }
    }
    throw oraErrorAt(e.offset, Ora::NotSelectedExpression);
}

// ROWNUM compared with a bound among the top-level conditions of WHERE (<, <=, =, >,
// >=, either way round) counts the rows as the select produces them: it becomes the
// select's row limit.
void Resolver::takeRowLimit(Select &s)
{
    auto isLimit = [](const Expr &e) {
        if (e.kind != Expr::Kind::Compare)
            return false;
        const bool ops = e.text == "<=" || e.text == "<" || e.text == "=" || e.text == ">" || e.text == ">=";
        return ops
            && ((e.args[0]->kind == Expr::Kind::Rownum && isRowBound(*e.args[1]))
                || (e.args[1]->kind == Expr::Kind::Rownum && isRowBound(*e.args[0])));
    };
    auto take = [&](ExprPtr &e) {
        const bool left = e->args[0]->kind == Expr::Kind::Rownum;
        s.rowLimit = RowLimit{left ? e->text : mirrored(e->text), std::move(e->args[left ? 1 : 0])};
        e.reset();
    };
    if (!s.where)
        return;
    if (isLimit(*s.where)) {
        take(s.where);
        return;
    }
    if (s.where->kind != Expr::Kind::And)
        return;
    std::vector<ExprPtr> &terms = s.where->args;
    // One limit; a second ROWNUM condition stays and is refused.
    for (ExprPtr &t : terms)
        if (!s.rowLimit && isLimit(*t))
            take(t);
    std::erase_if(terms, [](const ExprPtr &t) { return !t; });
    if (terms.empty())
        s.where.reset();
    else if (terms.size() == 1)
        s.where = std::move(terms.front());
}

// Oracle's old outer join: "a.x = b.x(+)" among the top-level conditions of WHERE
// makes b an outer join of the items before it, on those conditions.
void Resolver::outerJoins(Select &s)
{
    // Holds the slots of the conditions and not the conditions, so that one can be moved out and
    // leave an empty slot behind. Expects s.where to be set.
    std::vector<ExprPtr *> conditions;
    if (s.where->kind == Expr::Kind::And)
        for (ExprPtr &a : s.where->args)
            conditions.push_back(&a);
    else
        conditions.push_back(&s.where);
    // Conditions by the index of the table they make optional. With FROM a, b WHERE a.x = b.x(+)
    // AND b.y(+) = 1 both go to on[1]: b becomes a LEFT JOIN on the two together and WHERE ends up
    // empty.
    std::vector<std::vector<ExprPtr>> on(s.from.size());
    bool any = false;
    for (ExprPtr *c : conditions) {
        std::vector<const Expr *> marked;
        outerJoinColumns(**c, false, marked);
        if (marked.empty())
            continue;
        const TableRef *outer = nullptr;
        for (const Expr *m : marked) {
            if (!m->source)
                throw oraErrorAt(m->offset, Ora::InvalidIdentifier, {""" + m->path.back().oracle() + """});
            // One condition may mark several columns, but they must all belong to the same table;
            // otherwise it would be open which side is optional.
            if (outer && m->source != outer)
                throw oraErrorAt(m->offset, Ora::OuterJoinOneTable);
            outer = m->source;
        }
        // The table is found by address, as two items can share a name. A marked column of an
        // enclosing query is not in this list and is refused.
        size_t index = s.from.size();
        for (size_t i = 0; i < s.from.size(); ++i)
            if (&s.from[i] == outer)
                index = i;
        if (index == s.from.size())
            throw oraErrorAt(marked.front()->offset, Ora::OuterJoinOneTable);
        // Written joins and (+) do not mix. This test works because the joins made from (+) are
        // entered in a second loop, after all conditions have been sorted; set earlier, they would
        // trip it.
        for (const TableRef &ref : s.from)
            if (!ref.join.empty())
                throw oraErrorAt(marked.front()->offset, Ora::OuterJoinWithAnsiJoin);
        // One table alone has nothing to join to: the condition stays a filter.
        if (s.from.size() == 1)
            continue;
        on[index].push_back(std::move(*c));
        any = true;
    }
    if (!any)
        return;
    // Turns the sorted conditions into joins. The new order of the items goes into fromOrder while
    // s.from stays as it is, because resolved names point at its elements. With FROM b, a and b
    // optional, fromOrder becomes 1, 0.
    size_t outerCount = 0;
    for (size_t i = 0; i < s.from.size(); ++i) {
        if (on[i].empty())
            continue;
        ++outerCount;
        TableRef &ref = s.from[i];
        ref.join = "LEFT JOIN";
        if (on[i].size() == 1) {
            ref.on = std::move(on[i].front());
        } else {
            // Several conditions on one table are joined by an AND built here. Its type is set by
            // hand because expr() has already passed over this part of the tree.
            ref.on = std::make_unique<Expr>(Expr::Kind::And, on[i].front()->offset);
            ref.on->type = Type::Number;
            ref.on->args = std::move(on[i]);
        }
    }
    // If every table is optional there is none left to start the join from, as with a.x(+) = b.x
    // AND b.y(+) = a.y.
    if (outerCount == s.from.size())
        throw oraErrorAt(s.from.front().offset, Ora::OuterJoinOneTable);
    // The joined items follow the ones they join.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.from.size(); ++i)
            if (s.from[i].join.empty() == (pass == 0))
                s.fromOrder.push_back(i);
    // A single condition was moved out of s.where itself, which is then null. From an AND the
    // emptied slots are dropped, and one remaining term takes its place.
    if (s.where && s.where->kind == Expr::Kind::And) {
        std::erase_if(s.where->args, [](const ExprPtr &t) { return !t; });
        if (s.where->args.empty())
            s.where.reset();
        else if (s.where->args.size() == 1)
            s.where = std::move(s.where->args.front());
    }
}

// ROWNUM counts rows only as the row limit of WHERE; anywhere else in it the
// statement is refused rather than read another way.
void Resolver::rownumLeft(const Expr &e)
{
    if (e.kind == Expr::Kind::Rownum)
        throw oraErrorAt(e.offset, Ora::Unimplemented,
                         {"ROWNUM in WHERE other than compared once with a number or bind, joined to the other "
                          "conditions by AND"});
    for (const ExprPtr &a : e.args)
        rownumLeft(*a);
}

// A query that aggregates (GROUP BY, HAVING or an aggregate anywhere) reads only
// what is grouped, aggregates and what is built of them: a plain column in the
// select list of one without GROUP BY is ORA-00937, elsewhere ORA-00979.
void Resolver::checkGrouping(const Select &s, const Grouping &g, const std::vector<OrderItem> &orderBy,
                             const std::vector<Usage> &order) const
{
    // Without grouping or aggregates there is no rule to apply. An aggregate counts wherever it
    // was found, so ORDER BY COUNT(*) alone puts the select list under the rule too.
    bool aggregated = s.grouped || s.having != nullptr || g.having.aggregate;
    for (const Usage &u : g.items)
        aggregated = aggregated || u.aggregate;
    for (const Usage &u : order)
        aggregated = aggregated || u.aggregate;
    if (!aggregated)
        return;
    // An expression is covered if it equals a grouping expression, or if each column it reads
    // outside aggregates is grouped. A constant or COUNT(*) reads no such column and passes. A
    // grouping that reads two columns, like a + b, covers that expression as a whole but not a or
    // b.
    auto covered = [&](const Expr *e, const Usage &u) {
        for (const ExprPtr &grouped : s.groupBy)
            if (e && sameExpr(*e, *grouped))
                return true;
        for (const std::string &column : u.columns) {
            bool grouped = false;
            for (const Usage &gu : g.groupBy)
                grouped = grouped || (gu.columns.size() == 1 && gu.columns.front() == column);
            if (!grouped)
                return false;
        }
        return true;
    };
    // SELECT dept, COUNT(*) FROM emp records EMP.DEPT for the first item. No grouping covers it,
    // so it fails; with GROUP BY dept the same record is found and passes.
    for (size_t i = 0; i < s.items.size(); ++i)
        if (!covered(s.items[i].expr.get(), g.items[i]))
            throw oraErrorAt(s.items[i].offset, s.grouped ? Ora::NotGroupByExpression : Ora::NotSingleGroup);
    if (s.having && !covered(s.having.get(), g.having))
        throw oraErrorAt(s.having->offset, Ora::NotGroupByExpression);
    // ORDER BY may name a select item by its alias or repeat it.
    auto isItem = [&](const Expr &e) {
        for (const SelectItem &item : s.items) {
            if (item.expr && sameExpr(e, *item.expr))
                return true;
            // An alias hides what the item reads: in SELECT SUM(sal) total ... ORDER BY total the
            // sort key is a bare name that matches the item's output name and needs no cover of
            // its own.
            if (e.kind == Expr::Kind::Name && e.path.size() == 1 && item.name == e.path[0].oracle())
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < orderBy.size(); ++i)
        if (!isItem(*orderBy[i].expr) && !covered(orderBy[i].expr.get(), order[i]))
            throw oraErrorAt(orderBy[i].expr->offset, Ora::NotGroupByExpression);
}

void Resolver::name(Expr &e, const Scope &scope)
{
    if (e.outerJoin && !m_outerJoinAllowed)
        throw oraErrorAt(e.offset, Ora::OuterJoinNotAllowed);
    if (e.path.size() >= 2 && m_catalogue.isRoutine && m_catalogue.isRoutine(lowerDotted(e.path))) {
        e.routine = true;
        return;
    }
    const Ident &last = e.path.back();
    const std::string col = last.bare();
    const std::string qualifier = e.path.size() >= 2 ? e.path[e.path.size() - 2].bare() : std::string();
    for (const Scope *s = &scope; s; s = s->parent) {
        // A name two columns of this level answer to is ambiguous.
        size_t answering = 0;
        for (const TableRef *src : s->sources) {
            if (!qualifier.empty() && !equalsIgnoreCase(src->aliasName, qualifier))
                continue;
            for (const Column &c : src->columns)
                answering += equalsIgnoreCase(c.name, col) && (!last.quoted || c.name == col) ? 1 : 0;
        }
        if (answering > 1)
            throw oraErrorAt(last.offset, Ora::ColumnAmbiguous);
        for (const TableRef *src : s->sources) {
            if (!qualifier.empty() && !equalsIgnoreCase(src->aliasName, qualifier))
                continue;
            for (const Column &c : src->columns) {
                if (!equalsIgnoreCase(c.name, col))
                    continue;
                // A quoted name is the name exactly as written.
                if (last.quoted && c.name != col)
                    throw oraErrorAt(last.offset, Ora::InvalidIdentifier, {spelled(e.path)});
                e.type = c.type();
                e.padded = c.isChar;
                e.charLength = c.isChar && src->kind == TableRef::Kind::Table ? c.declared.length : 0;
                e.source = src;
                if (m_usage && s == m_usageScope)
                    m_usage->columns.push_back(toUpperAscii(src->aliasName.empty() ? "?" : src->aliasName) + "."
                                               + toUpperAscii(c.name));
                return;
            }
            if (!qualifier.empty()) {
                if (src->known && e.path.size() == 2)
                    throw oraErrorAt(last.offset, Ora::InvalidIdentifier, {spelled(e.path)});
                return;
            }
        }
    }
    // No column answers: the block's variable of that name, if any.
    if (e.variable) {
        e.kind = Expr::Kind::Bind;
        e.bind = e.variable - 1;
        e.variable = 0;
        return expr(e, scope);
    }
    // No column of sources whose columns are all known answers: Oracle's error, the name
    // spelled as Oracle spells it (quoted parts as written).
    bool everyKnown = true;
    for (const Scope *s = &scope; s; s = s->parent)
        for (const TableRef *src : s->sources)
            everyKnown = everyKnown && src->known;
    if (everyKnown && e.path.size() <= 2 && !m_orderByNames)
        throw oraErrorAt(last.offset, Ora::InvalidIdentifier, {spelled(e.path)});
}

void Resolver::expr(Expr &e, const Scope &scope)
{
    using K = Expr::Kind;
    switch (e.kind) {
    case K::Number:
        e.type = Type::Number;
        return;
    case K::String:
    case K::User:
        e.type = Type::Text;
        e.padded = true;
        return;
    case K::Null:
        return;
    case K::Bind:
        if (e.bind < m_binds.size() && m_binds[e.bind].type != Type::Unknown) {
            e.type = m_binds[e.bind].type;
            e.padded = m_binds[e.bind].padded;
        }
        return;
    case K::Sysdate:
    case K::DateLiteral:
        e.type = Type::Date;
        return;
    case K::Rownum:
        e.type = Type::Number;
        return;
    case K::Name:
        name(e, scope);
        return;
    case K::Compare:
        // (a, b) = (subquery): the subquery gives a row of as many values
        if (e.args.size() == 2 && e.args[0]->kind == K::Tuple && e.args[1]->kind == K::Subquery) {
            expr(*e.args[0], scope);
            query(*e.args[1]->query, &scope);
            sameWidth(*e.args[0], *e.args[1]->query);
            e.type = Type::Number;
            return;
        }
        break;
    case K::Subquery:
    case K::Exists:
        query(*e.query, &scope);
        // A value is one column.
        if (e.kind == K::Subquery && e.query->columnsKnown && e.query->columns.size() > 1)
            throw oraErrorAt(e.query->offset, Ora::TooManyValues);
        if (e.kind == K::Subquery && !e.query->columns.empty())
            e.type = e.query->columns.front().type();
        if (e.kind == K::Subquery && !e.query->columns.empty())
            e.padded = e.query->columns.front().isChar;
        if (e.kind == K::Exists)
            e.type = Type::Number;
        return;
    case K::Call: {
        // schema.package.function the server lacks: Oracle's name for it, quoted parts as written.
        if (e.path.size() >= 2 && m_catalogue.isRoutine && !m_catalogue.isRoutine(lowerDotted(e.path)))
            throw oraErrorAt(e.path.front().offset, Ora::InvalidIdentifier, {spelled(e.path)});
        const bool aggregate = isAggregateName(e);
        Usage inner;
        Usage *const outer = m_usage;
        m_usage = outer ? &inner : nullptr;
        for (ExprPtr &a : e.args)
            expr(*a, scope);
        m_usage = outer;
        for (ExprPtr &a : e.partitionBy)
            expr(*a, scope);
        for (OrderItem &o : e.overOrderBy)
            expr(*o.expr, scope);
        if (outer) {
            if (aggregate) {
                outer->aggregate = true;
            } else {
                outer->aggregate = outer->aggregate || inner.aggregate;
                outer->columns.insert(outer->columns.end(), inner.columns.begin(), inner.columns.end());
            }
        }
        e.aggregate = aggregate;
        resolveBuiltin(e);
        // COALESCE converts none of its values either.
        if (e.builtin && equalsIgnoreCase(e.path[0].text, "COALESCE"))
            sameTypes(e, 0, e.args.size(), 1, false);
        return;
    }
    default:
        break;
    }
    for (ExprPtr &a : e.args)
        expr(*a, scope);
    if (e.query)
        query(*e.query, &scope);
    switch (e.kind) {
    case K::Paren:
        e.type = e.args[0]->type;
        e.padded = e.args[0]->padded;
        return;
    case K::Sign:
        // a sign takes a number: -date is no date
        if (e.args[0]->type == Type::Date)
            inconsistent(*e.args[0], "NUMBER", "DATE");
        e.type = Type::Number;
        return;
    case K::Chain:
        e.type = chainType(e, m_bindFailure);
        return;
    case K::Case:
        e.type = caseType(e);
        return;
    case K::Tuple:
        return;
    case K::InQuery:
    case K::Quantified: {
        if (e.query)
            sameWidth(*e.args[0], *e.query);
        e.type = Type::Number;
        return;
    }
    case K::Like: {
        // ESCAPE names one character.
        if (e.args.size() > 2 && e.args[2]->kind == K::String) {
            size_t characters = 0;
            for (const char c : e.args[2]->value)
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            if (characters != 1)
                throw oraErrorAt(e.args[2]->offset, Ora::EscapeLength);
        }
        e.type = Type::Number;
        return;
    }
    case K::Compare:
    case K::Between:
    case K::InList:
        for (size_t i = 1; i < e.args.size(); ++i)
            comparable(*e.args[0], *e.args[i]);
        e.type = Type::Number;  // a condition
        return;
    case K::Extract:
        // A DATE holds no time zone; its hours read through TO_CHAR.
        if (!equalsIgnoreCase(e.text, "YEAR") && !equalsIgnoreCase(e.text, "MONTH") && !equalsIgnoreCase(e.text, "DAY"))
            throw oraErrorAt(e.offset, Ora::InvalidExtractField);
        if (isTextLiteral(*e.args[0]) || e.args[0]->type == Type::Text)
            throw oraErrorAt(e.args[0]->offset, Ora::InvalidExtractField);
        e.type = Type::Number;
        return;
    default:
        e.type = Type::Number;  // conditions
        return;
    }
}

// The plant's users own no tables and the plant has no synonyms for them: a table is
// named with its schema, except DUAL and the statement's own WITH names. Every name the
// plant's objects have is upper case, so a quoted part in lower case names none.
void Resolver::checkTableName(const Path &name, size_t offset) const
{
    const std::string lower = lowerDotted(name);
    if (name.size() == 1 && !name[0].quoted) {
        if (lower == "dual")
            return;
        for (const auto &cte : m_ctes)
            if (cte.first == lower)
                return;
        throw oraErrorAt(offset, Ora::TableDoesNotExist);
    }
    if (name.size() == 1) {
        // "DUAL" and WITH names as written
        for (const auto &cte : m_ctes)
            if (cte.first == lower)
                return;
        if (name[0].bare() == "DUAL")
            return;
        throw oraErrorAt(offset, Ora::TableDoesNotExist);
    }
    for (const Ident &part : name)
        if (part.quoted && part.bare() != toUpperAscii(part.bare()))
            throw oraErrorAt(offset, Ora::TableDoesNotExist);
}

// ROWNUM counts the rows the statement meets, as a select of its table with the same
// WHERE would produce them: the rows changed are that select's first rows.
void Resolver::limitRows(Dml &d)
{
    auto s = std::make_unique<Select>();
    s->offset = d.offset;
    TableRef table;
    table.offset = d.offset;
    table.name = d.table;
    table.alias = d.alias;
    s->from.push_back(std::move(table));
    s->where = std::move(d.where);
    Scope scope;
    std::vector<Column> columns;
    bool known = false;
    Grouping grouping;
    select(*s, nullptr, scope, columns, known, grouping);
    d.limitedRows = std::move(s);
}

void Resolver::dml(Dml &d)
{
    const std::string lower = lowerDotted(d.table);
    checkTableName(d.table, d.offset);
    TableRef target;
    target.columns = tableColumns(lower);
    target.known = !target.columns.empty();
    target.aliasName = d.alias ? d.alias->bare() : d.table.back().bare();
    d.sessionTable = m_catalogue.isSessionTable && m_catalogue.isSessionTable(lower);
    Scope none;
    Scope scope;
    scope.sources.push_back(&target);
    switch (d.kind) {
    case Dml::Kind::Insert:
        if (!d.columns.empty()) {
            for (const Ident &c : d.columns)
                d.targets.push_back(dmlTarget(d.table, target.columns, c.bare()));
        } else {
            for (const Column &c : target.columns)
                d.targets.push_back(dmlTarget(d.table, target.columns, c.name));
        }
        for (ExprPtr &v : d.values)
            expr(*v, none);
        if (d.query)
            query(*d.query, nullptr);
        {
            // One value per column named, or per column of the table.
            const size_t wanted = !d.columns.empty() ? d.columns.size() : target.columns.size();
            const bool known = !d.columns.empty() || target.known;
            const std::optional<size_t> given = d.query ? (d.query->columnsKnown ? std::optional<size_t>(d.query->columns.size())
                                                                                : std::nullopt)
                                                        : std::optional<size_t>(d.values.size());
            if (known && given && *given != wanted)
                throw oraErrorAt(d.offset, *given > wanted ? Ora::TooManyValues : Ora::NotEnoughValues);
        }
        return;
    case Dml::Kind::Update:
        for (Assignment &a : d.set) {
            expr(*a.value, scope);
            a.target = dmlTarget(d.table, target.columns, a.column.back().bare());
            d.numbersRows = d.numbersRows || readsRownum(*a.value);
        }
        if (d.numbersRows) {
            limitRows(d);
            return;
        }
        [[fallthrough]];
    case Dml::Kind::Delete:
        if (d.where && readsRownum(*d.where)) {
            limitRows(d);
            return;
        }
        if (d.where)
            expr(*d.where, scope);
        return;
    }
}

} // namespace

std::optional<Error> resolve(Statement &statement, const Catalogue &catalogue, const std::vector<std::string> &dateBinds)
{
    if (statement.kind == Statement::Kind::Block)
        resolveDeclarations(statement, catalogue);
    Resolver r(catalogue, bindTypes(statement, dateBinds));
    const Scope none;
    switch (statement.kind) {
    case Statement::Kind::Query:
        r.query(*statement.query, nullptr);
        break;
    case Statement::Kind::Dml:
        r.dml(*statement.dml);
        break;
    case Statement::Kind::Block:
        resolveSteps(statement, catalogue, [&](Expr &e) { r.expr(e, none); }, [&](Dml &d) { r.dml(d); },
                     [&](Query &q) { r.query(q, nullptr); });
        break;
    case Statement::Kind::SetRole:
        break;
    }
    return r.bindFailure();
}

} // namespace korax::server::dialect
