// Implied conditions of WHERE: the analysis, the same for every engine that wants it.
#include "implied_filters.h"

#include <algorithm>
#include <string_view>

namespace korax::server::dialect {

using namespace ast;

namespace {

// The terms of a run of `kind` (AND or OR), looking through parentheses.
void terms(const Expr &e, Expr::Kind kind, std::vector<const Expr *> &out)
{
    const Expr &u = inside(e);
    if (u.kind != kind) {
        out.push_back(&u);
        return;
    }
    for (const ExprPtr &a : u.args)
        terms(*a, kind, out);
}

bool rejectsNull(std::string_view op)
{
    return op == "=" || op == "<>" || op == "!=" || op == "^=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

bool ofSelect(const Select &s, const TableRef *ref)
{
    return std::any_of(s.from.begin(), s.from.end(), [&](const TableRef &t) { return &t == ref; });
}

// The single FROM item whose columns `e` reads, or null: also when it reads none, reads
// something outside the FROM, or holds what may give another value when evaluated again
// (a subquery, a catalogue routine, ROWNUM).
struct Reads
{
    const TableRef *table = nullptr;
    bool several = false;
    bool unsafe = false;
};

void reads(const Select &s, const Expr &e, Reads &r)
{
    switch (e.kind) {
    case Expr::Kind::Subquery:
    case Expr::Kind::Exists:
    case Expr::Kind::InQuery:
    case Expr::Kind::Quantified:
    case Expr::Kind::Rownum:
    case Expr::Kind::Tuple:
        r.unsafe = true;
        return;
    case Expr::Kind::Call:
        if (!e.builtin || e.aggregate || e.over) {
            r.unsafe = true;
            return;
        }
        break;
    case Expr::Kind::Name:
        if (e.routine || !e.source || !ofSelect(s, e.source)) {
            r.unsafe = true;
            return;
        }
        if (r.table && r.table != e.source)
            r.several = true;
        r.table = e.source;
        return;
    default:
        break;
    }
    if (e.query)
        r.unsafe = true;
    for (const ExprPtr &a : e.args)
        if (a)
            reads(s, *a, r);
}

// Does `e` read a column of an item of the select's FROM other than `table`?
bool readsOther(const Select &s, const Expr &e, const TableRef *table)
{
    if (e.kind == Expr::Kind::Name && e.source && e.source != table && ofSelect(s, e.source))
        return true;
    return std::any_of(e.args.begin(), e.args.end(), [&](const ExprPtr &a) { return a && readsOther(s, *a, table); });
}

// Items whose columns may be NULL for a joined row: an outer join's inner side.
bool mayBeOuter(const Select &s, const TableRef *ref)
{
    for (const TableRef &t : s.from) {
        if (t.join.find("RIGHT") != std::string::npos || t.join.find("FULL") != std::string::npos)
            return true;
        if (&t == ref && t.join.find("LEFT") != std::string::npos)
            return true;
    }
    return false;
}

struct Candidate
{
    const TableRef *table;
    const Expr *value;
};

// A branch of the OR: the sides of its join comparisons that read one item each.
std::vector<Candidate> candidates(const Select &s, const Expr &branch)
{
    std::vector<const Expr *> conditions;
    terms(branch, Expr::Kind::And, conditions);
    std::vector<Candidate> out;
    for (const Expr *c : conditions) {
        if (c->kind != Expr::Kind::Compare || c->args.size() != 2 || !rejectsNull(c->text))
            continue;
        for (int side = 0; side < 2; ++side) {
            const Expr &value = *c->args[size_t(side)];
            Reads r;
            reads(s, value, r);
            if (r.unsafe || r.several || !r.table || mayBeOuter(s, r.table))
                continue;
            // a comparison with a constant or the same item's columns is a filter the
            // engine reads from the OR itself
            if (!readsOther(s, *c->args[size_t(1 - side)], r.table))
                continue;
            const bool known = std::any_of(out.begin(), out.end(), [&](const Candidate &k) { return k.table == r.table; });
            if (!known)
                out.push_back({r.table, &value});
        }
    }
    return out;
}

} // namespace

std::vector<ImpliedNotNull> impliedNotNull(const Select &s)
{
    std::vector<ImpliedNotNull> out;
    if (!s.where)
        return out;
    std::vector<const Expr *> conditions;
    terms(*s.where, Expr::Kind::And, conditions);
    for (const Expr *c : conditions) {
        if (c->kind != Expr::Kind::Or)
            continue;
        std::vector<const Expr *> branches;
        terms(*c, Expr::Kind::Or, branches);
        std::vector<std::vector<Candidate>> found;
        for (const Expr *b : branches)
            found.push_back(candidates(s, *b));
        // an item every branch compares: one condition on it
        for (const Candidate &first : found.front()) {
            ImpliedNotNull implied{first.table, {}};
            for (const std::vector<Candidate> &branch : found) {
                const auto k = std::find_if(branch.begin(), branch.end(), [&](const Candidate &x) { return x.table == first.table; });
                if (k == branch.end()) {
                    implied.values.clear();
                    break;
                }
                implied.values.push_back(k->value);
            }
            if (!implied.values.empty())
                out.push_back(std::move(implied));
        }
    }
    return out;
}

} // namespace korax::server::dialect
