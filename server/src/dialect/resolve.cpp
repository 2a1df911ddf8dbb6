#include "resolve.h"

#include "ora_errors.h"
#include "resolve_functions.h"
#include "tokenizer.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

// The FROM items one select core sees, and the cores around it.
struct Scope
{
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

// Oracle's ORA-00932 for a value of the wrong type where the operation wants another.
[[noreturn]] void inconsistent(const Expr &at, std::string_view expected, std::string_view got)
{
    throw oraErrorAt(at.offset, Ora::InconsistentDatatypes,
                     {"expected " + std::string(expected) + " got " + std::string(got)});
}

std::string_view typeName(Type t)
{
    return t == Type::Date ? "DATE" : t == Type::Number ? "NUMBER" : "CHAR";
}

// A DATE meets a NUMBER in a comparison: Oracle converts neither to the other.
void comparable(const Expr &l, const Expr &r)
{
    const bool mixed = (l.type == Type::Date && r.type == Type::Number) || (l.type == Type::Number && r.type == Type::Date);
    if (mixed)
        inconsistent(r, typeName(l.type), typeName(r.type));
}

bool isAggregateName(const Expr &call)
{
    if (call.path.size() != 1 || call.path[0].quoted || call.over)
        return false;
    for (std::string_view a : {"COUNT", "SUM", "AVG", "MIN", "MAX"})
        if (equalsIgnoreCase(call.path[0].text, a))
            return true;
    return false;
}

class Resolver
{
public:
    Resolver(const Catalogue &catalogue, std::vector<bool> dateBinds)
        : m_catalogue(catalogue), m_dateBinds(std::move(dateBinds))
    {
    }

    void query(Query &q, const Scope *parent);
    void dml(Dml &d);
    void expr(Expr &e, const Scope &scope);

private:
    // What one select core reads, clause by clause, for the GROUP BY rules.
    struct Grouping
    {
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
    void takeRowLimit(Select &s);
    void outerJoins(Select &s);
    static void rownumLeft(const Expr &where);
    void checkGrouping(const Select &s, const Grouping &g, const std::vector<OrderItem> &orderBy,
                       const std::vector<Usage> &order) const;
    void name(Expr &e, const Scope &scope);
    std::vector<Column> tableColumns(const std::string &lowerName) const;

    const Catalogue &m_catalogue;
    std::vector<bool> m_dateBinds;  // per bind of the statement: bound to a DATE
    // Common table expressions seen so far: lower-case name -> columns.
    std::vector<std::pair<std::string, std::vector<Column>>> m_ctes;
    bool m_outerJoinAllowed = false;  // reading the conditions of a WHERE
    Usage *m_usage = nullptr;        // where the current select item's reads go
    const Scope *m_usageScope = nullptr;  // the select core they belong to
};

std::vector<Column> Resolver::tableColumns(const std::string &lowerName) const
{
    std::vector<Column> cols;
    if (lowerName == "dual" || lowerName == "sys.dual") {
        cols.push_back(Column{"DUMMY", false});
        return cols;
    }
    for (auto it = m_ctes.rbegin(); it != m_ctes.rend(); ++it)
        if (it->first == lowerName)
            return it->second;
    if (!m_catalogue.columnsOf)
        return cols;
    for (const Catalogue::Column &c : m_catalogue.columnsOf(lowerName))
        cols.push_back(Column{toUpperAscii(c.name), c.isDate, c.isText, c.isChar});
    return cols;
}

void Resolver::query(Query &q, const Scope *parent)
{
    const bool outerJoinAllowed = m_outerJoinAllowed;
    m_outerJoinAllowed = false;
    for (CommonTable &t : q.with) {
        query(*t.query, parent);
        std::vector<Column> cols = t.query->columns;
        for (size_t i = 0; i < t.columns.size() && i < cols.size(); ++i)
            cols[i].name = t.columns[i].oracle();
        m_ctes.emplace_back(t.name.lower(), t.query->columnsKnown ? std::move(cols) : std::vector<Column>());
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
        if (q.branches[i].select)
            checkGrouping(*q.branches[i].select, grouping, {}, {});
        for (size_t c = 0; c < q.columns.size() && c < more.size(); ++c)
            q.columns[c].isDate = q.columns[c].isDate || more[c].isDate;
    }
    if (q.branches.size() > 1) {
        // ROWNUM counts the rows of one branch: no compound of limited branches.
        for (const Branch &b : q.branches)
            if (b.select && b.select->rowLimit)
                throw oraErrorAt(b.select->offset, Ora::InvalidSqlStatement);
    }
    // ORDER BY reads the first branch's sources; for a single select it obeys its GROUP BY too.
    std::vector<Usage> order(q.orderBy.size());
    Usage *const outerUsage = m_usage;
    const Scope *const outerUsageScope = m_usageScope;
    m_usageScope = &first;
    for (size_t i = 0; i < q.orderBy.size(); ++i) {
        m_usage = &order[i];
        expr(*q.orderBy[i].expr, first);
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
        ref.columns = tableColumns(lower);
        ref.known = !ref.columns.empty();
        ref.sessionTable = m_catalogue.isSessionTable && m_catalogue.isSessionTable(lower);
        ref.aliasName = ref.name.back().bare();
        break;
    }
    }
    if (ref.alias)
        ref.aliasName = ref.alias->bare();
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
        columns.push_back(Column{item.name, e.type == Type::Date, e.type == Type::Text, e.padded});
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
        for (const Column &c : src->columns)
            item.expanded.push_back(SelectItem::Expanded{src, c});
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

// Oracle's "ROWNUM <= n" (also < n, = 1) among the top-level conditions of WHERE
// counts the rows: it becomes the select's row limit.
void Resolver::takeRowLimit(Select &s)
{
    auto isLimit = [](const Expr &e) {
        return e.kind == Expr::Kind::Compare && e.args[0]->kind == Expr::Kind::Rownum
            && (e.text == "<=" || e.text == "<" || e.text == "=")
            && (e.args[1]->kind == Expr::Kind::Number || e.args[1]->kind == Expr::Kind::Bind);
    };
    auto take = [&](ExprPtr &e) {
        s.rowLimit = RowLimit{e->text, std::move(e->args[1])};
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
    for (ExprPtr &t : terms)
        if (isLimit(*t))
            take(t);
    std::erase_if(terms, [](const ExprPtr &t) { return !t; });
    if (terms.empty())
        s.where.reset();
    else if (terms.size() == 1)
        s.where = std::move(terms.front());
}

namespace {

// The columns marked (+) in a condition, outside subqueries; none may sit under OR,
// NOT or IN.
void outerJoinColumns(const Expr &e, bool underOr, std::vector<const Expr *> &out)
{
    if (e.kind == Expr::Kind::Name) {
        if (e.outerJoin) {
            if (underOr)
                throw oraErrorAt(e.offset, Ora::OuterJoinInOr);
            out.push_back(&e);
        }
        return;
    }
    const bool under = underOr || e.kind == Expr::Kind::Or || e.kind == Expr::Kind::Not
        || e.kind == Expr::Kind::InList || e.kind == Expr::Kind::InQuery;
    for (const ExprPtr &a : e.args)
        outerJoinColumns(*a, under, out);
}

} // namespace

// Oracle's old outer join: "a.x = b.x(+)" among the top-level conditions of WHERE
// makes b an outer join of the items before it, on those conditions.
void Resolver::outerJoins(Select &s)
{
    std::vector<ExprPtr *> conditions;
    if (s.where->kind == Expr::Kind::And)
        for (ExprPtr &a : s.where->args)
            conditions.push_back(&a);
    else
        conditions.push_back(&s.where);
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
            if (outer && m->source != outer)
                throw oraErrorAt(m->offset, Ora::OuterJoinOneTable);
            outer = m->source;
        }
        size_t index = s.from.size();
        for (size_t i = 0; i < s.from.size(); ++i)
            if (&s.from[i] == outer)
                index = i;
        if (index == s.from.size())
            throw oraErrorAt(marked.front()->offset, Ora::OuterJoinOneTable);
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
            ref.on = std::make_unique<Expr>(Expr::Kind::And, on[i].front()->offset);
            ref.on->type = Type::Number;
            ref.on->args = std::move(on[i]);
        }
    }
    if (outerCount == s.from.size())
        throw oraErrorAt(s.from.front().offset, Ora::OuterJoinOneTable);
    // The joined items follow the ones they join.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.from.size(); ++i)
            if (s.from[i].join.empty() == (pass == 0))
                s.fromOrder.push_back(i);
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
                         {"ROWNUM in WHERE other than as \"ROWNUM <= n\" joined to the other conditions by AND"});
    for (const ExprPtr &a : e.args)
        rownumLeft(*a);
}

// A query that aggregates (GROUP BY, HAVING or an aggregate anywhere) reads only
// what is grouped, aggregates and what is built of them: a plain column in the
// select list of one without GROUP BY is ORA-00937, elsewhere ORA-00979.
void Resolver::checkGrouping(const Select &s, const Grouping &g, const std::vector<OrderItem> &orderBy,
                             const std::vector<Usage> &order) const
{
    bool aggregated = s.grouped || s.having != nullptr || g.having.aggregate;
    for (const Usage &u : g.items)
        aggregated = aggregated || u.aggregate;
    for (const Usage &u : order)
        aggregated = aggregated || u.aggregate;
    if (!aggregated)
        return;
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
        for (const TableRef *src : s->sources) {
            if (!qualifier.empty() && !equalsIgnoreCase(src->aliasName, qualifier))
                continue;
            for (const Column &c : src->columns) {
                if (!equalsIgnoreCase(c.name, col))
                    continue;
                // A quoted name is the name exactly as written.
                if (last.quoted && c.name != col)
                    throw oraErrorAt(last.offset, Ora::InvalidIdentifier, {"\"" + col + "\""});
                e.type = c.isDate ? Type::Date : c.isText ? Type::Text : Type::Unknown;
                e.padded = c.isChar;
                e.source = src;
                if (m_usage && s == m_usageScope)
                    m_usage->columns.push_back(toUpperAscii(src->aliasName.empty() ? "?" : src->aliasName) + "."
                                               + toUpperAscii(c.name));
                return;
            }
            if (!qualifier.empty())
                return;
        }
    }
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
        if (e.bind < m_dateBinds.size() && m_dateBinds[e.bind])
            e.type = Type::Date;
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
    case K::Subquery:
    case K::Exists:
        query(*e.query, &scope);
        if (e.kind == K::Subquery && !e.query->columns.empty() && e.query->columns.front().isDate)
            e.type = Type::Date;
        if (e.kind == K::Subquery && !e.query->columns.empty())
            e.padded = e.query->columns.front().isChar;
        if (e.kind == K::Exists)
            e.type = Type::Number;
        return;
    case K::Call: {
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
        e.type = e.args[0]->type == Type::Date ? Type::Date : Type::Number;
        return;
    case K::Chain: {
        Type t = e.args[0]->type;
        for (size_t i = 0; i < e.ops.size(); ++i) {
            const std::string_view op = e.ops[i];
            const Expr &r = *e.args[i + 1];
            if (op == "||") {
                t = Type::Text;
                continue;
            }
            // A date moves by days and two dates differ by days; nothing else takes a date.
            if (op == "+" && t == Type::Date && r.type == Type::Date)
                throw oraErrorAt(r.offset, Ora::DatePlusDate);
            if (op == "-" && t == Type::Number && r.type == Type::Date)
                inconsistent(r, "NUMBER", "DATE");
            if ((op == "*" || op == "/") && (t == Type::Date || r.type == Type::Date))
                inconsistent(t == Type::Date ? *e.args[i] : r, "NUMBER", "DATE");
            t = op == "+" || op == "-" ? arithmeticType(t, op, r.type) : Type::Number;
        }
        e.type = t;
        return;
    }
    case K::Case: {
        Type t = Type::Unknown;
        const size_t first = e.caseSubject ? 1 : 0;
        const size_t pairsEnd = e.args.size() - (e.caseElse ? 1 : 0);
        auto consider = [&](const Expr &r) {
            if (t == Type::Unknown && !isNullLiteral(r))
                t = r.type;
        };
        for (size_t i = first + 1; i < pairsEnd; i += 2)
            consider(*e.args[i]);
        if (e.caseElse)
            consider(*e.args.back());
        e.type = t;
        return;
    }
    case K::Tuple:
        return;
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

void Resolver::dml(Dml &d)
{
    const std::string lower = lowerDotted(d.table);
    TableRef target;
    target.columns = tableColumns(lower);
    target.known = !target.columns.empty();
    target.aliasName = d.alias ? d.alias->bare() : d.table.back().bare();
    d.sessionTable = m_catalogue.isSessionTable && m_catalogue.isSessionTable(lower);
    auto isDate = [&](const std::string &column) {
        for (const Column &c : target.columns)
            if (equalsIgnoreCase(c.name, column))
                return c.isDate;
        return false;
    };
    Scope none;
    Scope scope;
    scope.sources.push_back(&target);
    switch (d.kind) {
    case Dml::Kind::Insert:
        if (!d.columns.empty()) {
            for (const Ident &c : d.columns)
                d.dateTargets.push_back(isDate(c.bare()));
        } else {
            for (const Column &c : target.columns)
                d.dateTargets.push_back(c.isDate);
        }
        for (ExprPtr &v : d.values)
            expr(*v, none);
        if (d.query)
            query(*d.query, nullptr);
        return;
    case Dml::Kind::Update:
        for (Assignment &a : d.set) {
            expr(*a.value, scope);
            a.date = isDate(a.column.back().bare());
        }
        [[fallthrough]];
    case Dml::Kind::Delete:
        if (d.where)
            expr(*d.where, scope);
        return;
    }
}

} // namespace

void resolve(Statement &statement, const Catalogue &catalogue, const std::vector<std::string> &dateBinds)
{
    std::vector<bool> dates(statement.bindNames.size());
    for (size_t i = 0; i < dates.size(); ++i)
        for (const std::string &name : dateBinds)
            dates[i] = dates[i] || equalsIgnoreCase(statement.bindNames[i], name);
    Resolver r(catalogue, std::move(dates));
    switch (statement.kind) {
    case Statement::Kind::Query:
        r.query(*statement.query, nullptr);
        return;
    case Statement::Kind::Dml:
        r.dml(*statement.dml);
        return;
    case Statement::Kind::Block:
        for (BlockStatement &b : statement.block) {
            if (b.dml) {
                r.dml(*b.dml);
                continue;
            }
            const Scope none;
            for (ExprPtr &a : b.call->args)
                r.expr(*a, none);
        }
        return;
    case Statement::Kind::SetRole:
        return;
    }
}

} // namespace korax::server::dialect
