#include "resolve_conversions.h"

#include "resolve_functions.h"
#include "resolve_rules.h"
#include "tokenizer.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

// Text becomes a number or a DATE as it reads, a number or a DATE becomes text; a DATE
// never becomes a number nor a number a DATE.
void convertible(const Expr &value, Type to)
{
    if (isNullLiteral(value) || to == Type::Unknown || value.type == Type::Unknown)
        return;
    if ((to == Type::Number && value.type == Type::Date) || (to == Type::Date && value.type == Type::Number))
        inconsistent(value, typeName(to), typeName(value.type));
}

// DECODE(expr, search, result, ... [, default]): expr and every search are compared as the
// first search's type, every result is returned as the first result's.
void decode(Expr &call)
{
    const std::vector<ExprPtr> &a = call.args;
    const size_t pairs = (a.size() - 1) / 2;
    const bool withDefault = a.size() % 2 == 0;
    // a search of no known type (a bind) leaves it to the next one
    call.compared = Type::Unknown;
    for (size_t i = 0; i < pairs && call.compared == Type::Unknown; ++i)
        if (!isNullLiteral(*a[1 + 2 * i]))
            call.compared = a[1 + 2 * i]->type;
    if (call.compared == Type::Unknown)
        call.compared = a[0]->type;
    convertible(*a[0], call.compared);
    for (size_t i = 0; i < pairs; ++i)
        convertible(*a[1 + 2 * i], call.compared);
    Type result = Type::Unknown;
    for (size_t i = 0; i < pairs && result == Type::Unknown; ++i)
        if (!isNullLiteral(*a[2 + 2 * i]))
            result = a[2 + 2 * i]->type;
    if (result == Type::Unknown && withDefault)
        result = a.back()->type;
    call.type = result;
    for (size_t i = 0; i < pairs; ++i)
        convertible(*a[2 + 2 * i], result);
    if (withDefault)
        convertible(*a.back(), result);
}

// GREATEST and LEAST compare and return as their first value's type. A first value of no
// known type (a bind) leaves the others as they are, and they type the result.
void extremum(Expr &call)
{
    for (size_t i = 1; i < call.args.size(); ++i)
        convertible(*call.args[i], call.args[0]->type);
    call.type = isNullLiteral(*call.args[0]) ? Type::Unknown : firstKnownType(call.args, 0, 1);
}

// NVL(expr1, expr2): expr2 becomes expr1's type (a NULL expr1 leaves expr2's).
// NVL2(expr1, expr2, expr3): expr3 becomes expr2's (a NULL expr2 leaves expr3's).
void firstDecides(Expr &call, size_t first)
{
    call.type = firstKnownType(call.args, first, 1);
    for (size_t i = first; i < call.args.size(); ++i)
        convertible(*call.args[i], call.type);
}

} // namespace

bool resolveConverting(Expr &call)
{
    const std::string_view name = call.path[0].text;
    if (equalsIgnoreCase(name, "DECODE"))
        decode(call);
    else if (equalsIgnoreCase(name, "GREATEST") || equalsIgnoreCase(name, "LEAST"))
        extremum(call);
    else if (equalsIgnoreCase(name, "NVL"))
        firstDecides(call, 0);
    else if (equalsIgnoreCase(name, "NVL2"))
        firstDecides(call, 1);
    else
        return false;
    return true;
}

} // namespace korax::server::dialect
