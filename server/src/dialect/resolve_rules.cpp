#include "resolve_rules.h"

#include "ora_errors.h"
#include "tokenizer.h"

namespace korax::server::dialect {

using namespace ast;

// "D"."X": a name in Oracle's spelling, each part quoted.
std::string spelled(const Path &path)
{
    std::string s;
    for (const Ident &part : path)
        s += (s.empty() ? "\"" : ".\"") + part.oracle() + "\"";
    return s;
}

Target dmlTarget(const Path &table, const std::vector<Column> &columns, std::string_view column)
{
    Target t;
    t.name = spelled(table) + ".\"" + toUpperAscii(column) + "\"";
    for (const Column &c : columns) {
        if (equalsIgnoreCase(c.name, column)) {
            t.declared = c.declared;
            // a DATE whose declared type the catalogue does not give
            if (c.isDate)
                t.declared.kind = DeclaredType::Kind::Date;
            t.name = spelled(table) + ".\"" + c.name + "\"";
        }
    }
    return t;
}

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

// The values args[from], args[from + step], ... (and the last one, `andLast`) have one
// type where their types are known: ORA-00932 for the first that differs.
void sameTypes(const Expr &e, size_t from, size_t to, size_t step, bool andLast)
{
    Type seen = Type::Unknown;
    auto check = [&](const Expr &v) {
        if (isNullLiteral(v) || v.type == Type::Unknown)
            return;
        if (seen == Type::Unknown)
            seen = v.type;
        else if (v.type != seen)
            inconsistent(v, typeName(seen), typeName(v.type));
    };
    for (size_t i = from; i < to; i += step)
        check(*e.args[i]);
    if (andLast)
        check(*e.args.back());
}

// A DATE meets a NUMBER in a comparison: Oracle converts neither to the other.
void comparable(const Expr &l, const Expr &r)
{
    const bool mixed = (l.type == Type::Date && r.type == Type::Number) || (l.type == Type::Number && r.type == Type::Date);
    if (mixed)
        inconsistent(r, typeName(l.type), typeName(r.type));
}

// A bound ROWNUM is compared with: a number, a bind, either signed or in parentheses.
bool isRowBound(const Expr &e)
{
    if (e.kind == Expr::Kind::Paren || e.kind == Expr::Kind::Sign)
        return isRowBound(*e.args[0]);
    return e.kind == Expr::Kind::Number || e.kind == Expr::Kind::Bind;
}

// ROWNUM in a condition, outside its subqueries (which number their own rows).
bool readsRownum(const Expr &e)
{
    if (e.kind == Expr::Kind::Rownum)
        return true;
    for (const ExprPtr &a : e.args)
        if (readsRownum(*a))
            return true;
    return false;
}

// The comparison read from ROWNUM's side: n >= ROWNUM is ROWNUM <= n.
std::string_view mirrored(std::string_view op)
{
    return op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
}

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
        || e.kind == Expr::Kind::InList || e.kind == Expr::Kind::InQuery || e.kind == Expr::Kind::Quantified;
    for (const ExprPtr &a : e.args)
        outerJoinColumns(*a, under, out);
}

void sameBranchTypes(const Column &first, const Column &later, size_t offset)
{
    if (first.type() != Type::Unknown && later.type() != Type::Unknown && first.type() != later.type())
        throw oraErrorAt(offset, Ora::DifferentDatatypes);
}

void sameWidth(const Expr &left, const Query &q)
{
    const size_t values = left.kind == Expr::Kind::Tuple ? left.args.size() : 1;
    if (q.columnsKnown && q.columns.size() != values)
        throw oraErrorAt(q.offset, q.columns.size() > values ? Ora::TooManyValues : Ora::NotEnoughValues);
}

size_t repeatedAlias(std::string_view alias, const std::vector<const TableRef *> &before)
{
    size_t repeats = 0;
    for (const TableRef *ref : before)
        repeats += ref->alias && equalsIgnoreCase(ref->aliasName, alias) ? 1 : 0;
    return repeats;
}

} // namespace korax::server::dialect
