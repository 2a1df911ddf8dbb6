// ORDER BY: result columns by name or position, NULLs as Oracle places them, and text
// in the order of the session's NLS_SORT.
#include "emit.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

// Oracle: NULLs sort as the highest value.
std::string direction(const OrderItem &item)
{
    const bool nullsFirst = item.nulls == OrderItem::Nulls::Default ? item.desc : item.nulls == OrderItem::Nulls::First;
    return std::string(item.desc ? " DESC" : "") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
}

// The result position an ORDER BY item names (a name of a result column, or a number
// within the select list), 0 for an expression.
size_t positionOf(const Expr &e, const Query &q)
{
    if (e.kind == Expr::Kind::Name && e.resultColumn)
        return e.resultColumn;
    if (e.kind != Expr::Kind::Number || !q.columnsKnown)
        return 0;
    size_t p = 0;
    for (const char c : e.text) {
        if (c < '0' || c > '9')
            return 0;
        p = p * 10 + size_t(c - '0');
        if (p > q.columns.size())
            return 0;
    }
    return p;
}

} // namespace

void Emitter::sortKey(const std::string &sql, bool text, const OrderItem &item, std::string &o)
{
    if (text) {
        textSortKey(sql, direction(item), o);
        return;
    }
    o += sql;
    o += direction(item);
}

void Emitter::orderBy(const std::vector<OrderItem> &items, std::string &o)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            o += ", ";
        std::string sql;
        expr(*items[i].expr, sql);
        sortKey(sql, items[i].expr->type == Type::Text, items[i], o);
    }
}

bool Emitter::sortedFromOutside(const Query &q)
{
    if (collatesPositions() || q.forUpdate || !q.columnsKnown)
        return false;
    const Select *single = q.branches.size() == 1 ? q.branches.front().select.get() : nullptr;
    if (single && !single->distinct)
        return false;
    for (const OrderItem &item : q.orderBy) {
        const size_t p = positionOf(*item.expr, q);
        if (p && q.columns[p - 1].isText)
            return true;
    }
    return false;
}

void Emitter::orderBy(const Query &q, bool wrapped, std::string &o)
{
    const Select *single = q.branches.size() == 1 ? q.branches.front().select.get() : nullptr;
    for (size_t i = 0; i < q.orderBy.size(); ++i) {
        const OrderItem &item = q.orderBy[i];
        if (i)
            o += ", ";
        const size_t p = positionOf(*item.expr, q);
        std::string sql;
        if (!p || !q.columns[p - 1].isText) {
            expr(*item.expr, sql);
            sortKey(sql, !p && item.expr->type == Type::Text, item, o);
            continue;
        }
        if (collatesPositions()) {
            sortKey(std::to_string(p), true, item, o);
            continue;
        }
        if (wrapped) {
            sortKey("korax_sorted." + quotedName(q.columns[p - 1].name), true, item, o);
            continue;
        }
        // A select of its own: the item's expression again, collated.
        size_t at = 0;
        for (const SelectItem &s : single->items) {
            if (s.expr) {
                if (++at == p)
                    expr(*s.expr, sql);
            } else {
                for (const SelectItem::Expanded &x : s.expanded) {
                    if (++at != p)
                        continue;
                    const std::string ref = refOf(*x.source);
                    const std::string *through = rerouted(x.source, x.column.name);
                    sql = through ? *through : (ref.empty() ? "" : ref + ".") + quotedName(x.column.name);
                }
            }
            if (at >= p)
                break;
        }
        if (sql.empty())
            sortKey(std::to_string(p), false, item, o);
        else
            sortKey(sql, true, item, o);
    }
}

} // namespace korax::server::dialect
