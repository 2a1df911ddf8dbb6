/*
 * Gives one function call its result type and refuses names, argument counts and some datatypes
 * that do not fit. It works through quoted names, star calls, CAST, a table of functions,
 * aggregates and a list of names accepted as they are; each stage may return or throw, so their
 * order decides which error a call gets. Arguments must be typed beforehand, since result types
 * are read from them. Table calls go to resolveConverting first, which itself uses firstKnownType
 * from here.
 */
#include "resolve_functions.h"

#include "ora_errors.h"
#include "resolve_conversions.h"
#include "resolve_rules.h"
#include "tokenizer.h"

namespace korax::server::dialect {

using namespace ast;

// Gives Unknown when `from` lies past the end or nothing qualifies. For NVL2(x, NULL, d) with d a
// DATE, starting at 1 skips the NULL and gives Date. `step` must not be 0, or the loop could stay
// on one argument.
Type firstKnownType(const std::vector<ExprPtr> &args, size_t from, size_t step)
{
    for (size_t i = from; i < args.size(); i += step)
        if (!isNullLiteral(*args[i]) && args[i]->type != Type::Unknown)
            return args[i]->type;
    return Type::Unknown;
}

namespace {

void needArgs(const Expr &call, size_t min, size_t max)
{
    if (call.args.size() < min)
        throw oraErrorAt(call.offset, Ora::NotEnoughArguments);
    if (call.args.size() > max)
        throw oraErrorAt(call.offset, Ora::TooManyArguments);
}

// CAST(value AS type): a DATE is no number and a number no DATE.
void resolveCast(Expr &call)
{
    const Type from = call.args[0]->type;
    // The target is matched in upper case exactly; whatever is neither DATE nor NUMBER types as
    // text. A source of Unknown type, such as a bind, passes the check below.
    const Type to = call.text == "DATE" ? Type::Date : call.text == "NUMBER" ? Type::Number : Type::Text;
    if ((to == Type::Number && from == Type::Date) || (to == Type::Date && from == Type::Number))
        throw oraErrorAt(call.args[0]->offset, Ora::InconsistentDatatypes,
                         {to == Type::Date ? "expected DATE got NUMBER" : "expected NUMBER got DATE"});
    call.builtin = true;
    call.type = to;
}

struct Builtin
{
    std::string_view name;
    size_t min, max;
    // Runs after the argument count is checked, so it may index up to min - 1.
    Type (*type)(const std::vector<ExprPtr> &args);
};

Type number(const std::vector<ExprPtr> &) { return Type::Number; }
Type text(const std::vector<ExprPtr> &) { return Type::Text; }
Type date(const std::vector<ExprPtr> &) { return Type::Date; }
Type firstKnown(const std::vector<ExprPtr> &a) { return firstKnownType(a, 0, 1); }
// An argument of Unknown type counts as a number here, not as Unknown.
Type dateOrNumber(const std::vector<ExprPtr> &a) { return a[0]->type == Type::Date ? Type::Date : Type::Number; }

constexpr Builtin builtins[] = {
    // NVL, NVL2, DECODE, GREATEST and LEAST take their type as resolve_conversions says
    {"NVL", 2, 2, firstKnown},
    {"NVL2", 3, 3, firstKnown},
    {"DECODE", 3, 255, firstKnown},
    {"COALESCE", 1, 255, firstKnown},
    {"TRUNC", 1, 2, dateOrNumber},
    {"ROUND", 1, 2, dateOrNumber},
    {"SUBSTR", 2, 3, text},
    {"UPPER", 1, 1, text},
    {"LOWER", 1, 1, text},
    {"LENGTH", 1, 1, number},
    {"CONCAT", 2, 2, text},
    {"TO_CHAR", 1, 3, text},
    {"TO_DATE", 1, 3, date},
    {"TO_NUMBER", 1, 3, number},
    {"ADD_MONTHS", 2, 2, date},
    {"LAST_DAY", 1, 1, date},
    {"MOD", 2, 2, number},
    {"LPAD", 2, 3, text},
    {"RPAD", 2, 3, text},
    {"INSTR", 2, 4, number},
    {"GREATEST", 1, 255, firstKnown},
    {"LEAST", 1, 255, firstKnown},
    {"CHR", 1, 1, text},
    {"SQRT", 1, 1, number},
    {"LN", 1, 1, number},
    {"LOG", 2, 2, number},
    {"POWER", 2, 2, number},
    {"REPLACE", 2, 3, text},
    {"INITCAP", 1, 1, text},
    {"ASCII", 1, 1, number},
    {"TRANSLATE", 3, 3, text},
    {"TRIM", 1, 2, text},  // read by the parser: (text [, character]), the side in the call's text
    {"MONTHS_BETWEEN", 2, 2, number},
    {"NEXT_DAY", 2, 2, date},
    {"LTRIM", 1, 2, text},
    {"RTRIM", 1, 2, text},
};

} // namespace

void resolveBuiltin(Expr &call)
{
    // A dotted name keeps its type as it was and raises no error here.
    if (call.path.size() != 1)
        return;
    // A quoted name is taken as written: "nvl" is no function Oracle has.
    if (call.path[0].quoted) {
        if (call.path[0].bare() != toUpperAscii(call.path[0].bare()))
            throw oraErrorAt(call.offset, Ora::InvalidIdentifier, {spelled(call.path)});
        return;
    }
    const std::string_view name = call.path[0].text;
    if (call.star) {
        call.type = Type::Number;
        return;
    }
    // A CAST without a target type falls through to the end and is refused there as an invalid
    // identifier, being in neither list.
    if (equalsIgnoreCase(name, "CAST") && !call.text.empty()) {
        resolveCast(call);
        return;
    }
    for (const Builtin &b : builtins) {
        if (equalsIgnoreCase(name, b.name)) {
            // Oracle counts NVL's arguments as an operator's.
            if (equalsIgnoreCase(name, "NVL") && call.args.size() != 2)
                throw oraErrorAt(call.offset, Ora::InvalidNumberOfArguments);
            // Must come before resolveConverting, which indexes arguments unchecked. With DECODE's
            // minimum of 3 there is at least one search and result pair; a fourth argument is the
            // default.
            needArgs(call, b.min, b.max);
            call.builtin = true;
            // False means the function converts nothing between its arguments, so the table's rule
            // types it: COALESCE takes its first known type with no check that the others agree.
            if (!resolveConverting(call))
                call.type = b.type(call.args);
            return;
        }
    }
    // MAX of a DATE is a DATE, while SUM, AVG and COUNT are numbers whatever they read.
    if ((equalsIgnoreCase(name, "MAX") || equalsIgnoreCase(name, "MIN")) && call.args.size() == 1)
        call.type = call.args[0]->type;
    else if (equalsIgnoreCase(name, "SUM") || equalsIgnoreCase(name, "AVG") || equalsIgnoreCase(name, "COUNT"))
        call.type = Type::Number;
    // SUM and AVG add numbers: text is read as one (emitted so), a DATE is refused.
    if ((equalsIgnoreCase(name, "SUM") || equalsIgnoreCase(name, "AVG")) && call.args.size() == 1
        && call.args[0]->type == Type::Date)
        throw oraErrorAt(call.args[0]->offset, Ora::InconsistentDatatypes, {"expected NUMBER got DATE"});
    // Oracle's functions the engines run under the same name; any other name is no
    // function Oracle has.
    static constexpr std::string_view passedThrough[] = {
        "MAX", "MIN", "SUM", "AVG", "COUNT", "ABS", "SIGN", "CEIL", "FLOOR", "EXP",
        "LTRIM", "RTRIM", "TRIM", "NULLIF", "ROW_NUMBER", "RANK", "DENSE_RANK", "LAG", "LEAD", "FIRST_VALUE",
        "LAST_VALUE", "STDDEV", "VARIANCE"};
    // Names typed by no branch above, such as ABS or LAG, return with call.type unchanged and
    // their arguments uncounted.
    for (const std::string_view known : passedThrough)
        if (equalsIgnoreCase(name, known))
            return;
    throw oraErrorAt(call.offset, Ora::InvalidIdentifier, {"\"" + toUpperAscii(name) + "\""});
}

} // namespace korax::server::dialect
