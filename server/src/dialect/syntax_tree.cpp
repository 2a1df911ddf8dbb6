/*
 * Answers questions about names and expression nodes without changing them: what a node is once
 * its parentheses are peeled off, how a name is spelled for comparison, what + and - yield, and
 * whether two expressions match. The kind tests go through inside(), so (NULL) counts as NULL.
 * Tests that read Expr::type give their full answer only after the resolver has filled it.
 */
#include "syntax_tree.h"

#include "number_literal.h"
#include "tokenizer.h"

namespace korax::server::dialect::ast {

const Expr &inside(const Expr &e)
{
    const Expr *p = &e;
    while (p->kind == Expr::Kind::Paren)
        p = p->args.front().get();
    return *p;
}

std::string Ident::bare() const
{
    if (!quoted)
        return std::string(text);
    std::string r;
    // The bounds drop the outer quotes. An inner quote is written doubled, so the second one is
    // skipped: "a""b" gives a"b.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        r += text[i];
        if (text[i] == '"')
            ++i;
    }
    return r;
}

std::string Ident::oracle() const { return quoted ? bare() : toUpperAscii(text); }

// Folds quoted names too, so "Abc" and ABC both give abc; oracle() keeps them apart.
std::string Ident::lower() const { return toLowerAscii(quoted ? bare() : std::string(text)); }

std::string lowerDotted(const Path &path)
{
    std::string s;
    for (const Ident &i : path) {
        if (!s.empty())
            s += '.';
        s += i.lower();
    }
    return s;
}

bool isCondition(const Expr &e)
{
    switch (inside(e).kind) {
    case Expr::Kind::Compare:
    case Expr::Kind::And:
    case Expr::Kind::Or:
    case Expr::Kind::Not:
    case Expr::Kind::Like:
    case Expr::Kind::Between:
    case Expr::Kind::InList:
    case Expr::Kind::InQuery:
    case Expr::Kind::Quantified:
    case Expr::Kind::IsNull:
    case Expr::Kind::Exists:
        return true;
    default:
        return false;
    }
}

bool isTextLiteral(const Expr &e) { return inside(e).kind == Expr::Kind::String; }
bool isNullLiteral(const Expr &e) { return inside(e).kind == Expr::Kind::Null; }
bool isBind(const Expr &e) { return inside(e).kind == Expr::Kind::Bind; }
// For any other kind this is the field's default 0, itself a valid index, so test isBind first.
size_t bindOf(const Expr &e) { return inside(e).bind; }

bool isConstant(const Expr &e)
{
    const Expr::Kind k = inside(e).kind;
    return k == Expr::Kind::Number || k == Expr::Kind::String || k == Expr::Kind::Null;
}

// A bind counts as text until it is known to hold a DATE.
bool mayBeText(const Expr &e) { return isTextLiteral(e) || (isBind(e) && e.type != Type::Date) || e.type == Type::Text; }

bool mayBeExact(const Expr &e0)
{
    const Expr &e = inside(e0);
    // Unknown goes on, since it may still turn out to be a number.
    if (e.type != Type::Number && e.type != Type::Unknown)
        return false;
    switch (e.kind) {
    case Expr::Kind::Number:
        return outrunsDouble(e.text);
    case Expr::Kind::Name:
        // A view's or function's column may carry a computed number, and so may a name whose
        // source is not known.
        return !e.source || e.source->kind != TableRef::Kind::Table;
    case Expr::Kind::Call: {
        const std::string name = e.path.empty() ? std::string() : toUpperAscii(e.path.back().text);
        return !(name == "COUNT" || name == "LENGTH" || name == "INSTR" || name == "ASCII");
    }
    case Expr::Kind::Sign:
        return mayBeExact(*e.args[0]);
    case Expr::Kind::Bind:
    case Expr::Kind::Null:
    case Expr::Kind::String:
    case Expr::Kind::Rownum:
    case Expr::Kind::Extract:
        return false;
    default:
        return e.type == Type::Number;
    }
}

Type arithmeticType(Type l, std::string_view op, Type r)
{
    // Must come before the next test, which would call date - date a DATE. NUMBER - DATE would
    // give NUMBER here, but chainType throws before asking.
    if (op == "-" && l == Type::Date && r == Type::Date)
        return Type::Number;
    if (l == Type::Date || (op == "+" && r == Type::Date))
        return Type::Date;
    return Type::Number;
}

bool sameExpr(const Expr &a, const Expr &b)
{
    // A subquery on either side means no match, even against an identical one.
    if (a.kind != b.kind || !equalsIgnoreCase(a.text, b.text) || a.value != b.value || a.bind != b.bind
        || a.path.size() != b.path.size() || a.args.size() != b.args.size() || a.ops != b.ops
        || a.negated != b.negated || a.outerJoin != b.outerJoin || a.all != b.all || a.distinct != b.distinct || a.star != b.star || a.over != b.over
        || a.caseSubject != b.caseSubject || a.caseElse != b.caseElse || a.query || b.query)
        return false;
    for (size_t i = 0; i < a.path.size(); ++i)
        if (a.path[i].lower() != b.path[i].lower())
            return false;
    for (size_t i = 0; i < a.args.size(); ++i)
        if (!sameExpr(*a.args[i], *b.args[i]))
            return false;
    // Both sides have the same flag by now. PARTITION BY and the window's ORDER BY are not
    // compared, so analytic calls never match.
    return !a.over;
}

} // namespace korax::server::dialect::ast
