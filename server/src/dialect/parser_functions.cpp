// Oracle built-in functions -> SQLite expressions and ora_* helpers.
#include "parser.h"

#include "ora_errors.h"

namespace korax::server::dialect {

namespace {

// Turns a call to an Oracle function, whose arguments are already parsed, into SQL text for SQLite
// paired with the type of its result. Parser::builtin compares the name with one function after
// another, and the first match checks the argument count, adapts arguments whose type matters and
// wraps the text in a built-in or an ora_* helper. The result type travels with the text because
// enclosing calls choose by it, as TRUNC does between its date and number helpers. A name that
// matches nothing passes through as written, with an unknown type.
Expr make(std::string sql, Type type)
{
    Expr e;
    e.sql = std::move(sql);
    e.type = type;
    return e;
}

std::string call(std::string_view name, const std::vector<std::string> &args)
{
    std::string s(name);
    s += '(';
    for (size_t i = 0; i < args.size(); ++i)
        s += (i ? ", " : "") + args[i];
    return s + ")";
}

std::vector<std::string> sqlOf(const std::vector<Expr> &args)
{
    std::vector<std::string> r;
    r.reserve(args.size());
    for (const Expr &a : args)
        r.push_back(a.sql);
    return r;
}

// A bare NULL says nothing about the result, so it is skipped along with untyped arguments: for
// NVL(NULL, SYSDATE) the answer comes from the second argument.
Type firstKnownType(const std::vector<Expr> &args, size_t from, size_t step)
{
    for (size_t i = from; i < args.size(); i += step)
        if (!args[i].nullLiteral && args[i].type != Type::Unknown)
            return args[i].type;
    return Type::Unknown;
}

// Both bounds are inclusive. Callers run this before they index into the arguments, so it also
// guards those reads.
void needArgs(const std::vector<Expr> &args, size_t min, size_t max)
{
    if (args.size() < min)
        throw oraError(Ora::NotEnoughArguments);
    if (args.size() > max)
        throw oraError(Ora::TooManyArguments);
}

// DECODE(x, s1, r1, ..., [default]): NULL matches NULL.
Expr decode(const std::vector<Expr> &args)
{
    needArgs(args, 3, 255);
    const Expr &x = args[0];
    // Integer division leaves a trailing default out: 5 arguments give 2 pairs, and 6 give 2 pairs
    // plus a default.
    const size_t pairs = (args.size() - 1) / 2;
    // The short form CASE x WHEN s compares with =, which never matches NULL, so it is used only
    // if each search value is a constant other than NULL.
    bool allConstant = true;
    for (size_t i = 0; i < pairs; ++i)
        if (!args[1 + 2 * i].constant || args[1 + 2 * i].nullLiteral)
            allConstant = false;
    std::string sql = allConstant ? "(CASE " + x.sql : std::string("(CASE");
    // In the long form x is repeated in each WHEN. SQLite's IS counts two NULLs as equal, so a
    // search value that is null only at run time still matches a null x.
    for (size_t i = 0; i < pairs; ++i) {
        const Expr &search = args[1 + 2 * i];
        const std::string ss = x.type == Type::Date ? asDate(search) : search.sql;
        if (allConstant)
            sql += " WHEN " + ss;
        else if (search.nullLiteral)
            sql += " WHEN " + x.sql + " IS NULL";
        else
            sql += " WHEN " + x.sql + " IS " + ss;
        sql += " THEN " + args[2 + 2 * i].sql;
    }
    // An even count means the last argument is the default; without one, CASE yields NULL when
    // nothing matches.
    if (args.size() % 2 == 0)
        sql += " ELSE " + args.back().sql;
    // The first result with a known type decides, and the default is asked only if none has one:
    // DECODE(x, 1, NULL, 2, 5) takes its type from the 5.
    Type type = Type::Unknown;
    for (size_t i = 0; i < pairs && type == Type::Unknown; ++i)
        if (!args[2 + 2 * i].nullLiteral)
            type = args[2 + 2 * i].type;
    if (type == Type::Unknown && args.size() % 2 == 0)
        type = args.back().type;
    return make(sql + " END)", type);
}

} // namespace

Expr Parser::builtin(const std::string &name, std::vector<Expr> &args, const std::string &rawName, bool distinct)
{
    // Runs parallel to args, index for index. It is built before any count check, so a branch must
    // check the count before indexing it.
    const std::vector<std::string> sql = sqlOf(args);
    if (name == "NVL") {
        needArgs(args, 2, 2);
        // NVL(date, 'text') reads the text as a date
        const std::string second = args[0].type == Type::Date && args[1].type != Type::Date ? asDate(args[1]) : sql[1];
        return make(call("coalesce", {sql[0], second}), firstKnownType(args, 0, 1));
    }
    if (name == "NVL2") {
        needArgs(args, 3, 3);
        // The type search starts at 1 because the first argument is only tested, never returned.
        return make("(CASE WHEN " + sql[0] + " IS NOT NULL THEN " + sql[1] + " ELSE " + sql[2] + " END)",
                    firstKnownType(args, 1, 1));
    }
    if (name == "DECODE")
        return decode(args);
    if (name == "COALESCE") {
        needArgs(args, 1, 255);
        // SQLite's coalesce needs at least two arguments, so a single one stands for itself.
        return make(args.size() == 1 ? sql[0] : call("coalesce", sql), firstKnownType(args, 0, 1));
    }
    if (name == "TRUNC") {
        needArgs(args, 1, 2);
        if (args[0].type == Type::Date)
            return make(call("ora_trunc_date", sql), Type::Date);
        return make(call("ora_trunc", sql), Type::Number);
    }
    if (name == "ROUND") {
        needArgs(args, 1, 2);
        if (args[0].type == Type::Date)
            return make(call("ora_round_date", sql), Type::Date);
        return make(call("ora_round", sql), Type::Number);
    }
    if (name == "SUBSTR") {
        needArgs(args, 2, 3);
        std::vector<std::string> a = sql;
        a[0] = asText(args[0]);
        return make(call("ora_substr", a), Type::Text);
    }
    if (name == "UPPER" || name == "LOWER") {
        needArgs(args, 1, 1);
        return make(call(name == "UPPER" ? "ora_upper" : "ora_lower", {asText(args[0])}), Type::Text);
    }
    if (name == "LENGTH") {
        needArgs(args, 1, 1);
        return make(call("ora_length", {asText(args[0])}), Type::Number);
    }
    if (name == "CONCAT") {
        needArgs(args, 2, 2);
        return make(call("ora_concat", {asText(args[0]), asText(args[1])}), Type::Text);
    }
    if (name == "TO_CHAR") {
        needArgs(args, 1, 3);
        if (args[0].type == Type::Date)
            return make(args.size() == 1 ? call("ora_date_text", {sql[0]}) : call("ora_to_char_date", {sql[0], sql[1]}),
                        Type::Text);
        // Copies one or two arguments; the min keeps the range inside the vector when no format is
        // given.
        std::vector<std::string> a(sql.begin(), sql.begin() + std::min<size_t>(2, sql.size()));
        return make(call("ora_to_char", a), Type::Text);
    }
    if (name == "TO_DATE") {
        needArgs(args, 1, 3);
        // A value that is already a date comes back unchanged, whatever format was given.
        if (args[0].type == Type::Date)
            return args[0];
        if (args.size() == 1)
            return make(call("ora_to_date_nls", {sql[0]}), Type::Date);
        return make(call("ora_to_date", {sql[0], sql[1]}), Type::Date);
    }
    if (name == "TO_NUMBER") {
        needArgs(args, 1, 3);
        return make(call("ora_to_number", {sql[0]}), Type::Number);
    }
    if (name == "ADD_MONTHS") {
        needArgs(args, 2, 2);
        return make(call("ora_add_months", sql), Type::Date);
    }
    if (name == "LAST_DAY") {
        needArgs(args, 1, 1);
        return make(call("ora_last_day", sql), Type::Date);
    }
    if (name == "MOD") {
        needArgs(args, 2, 2);
        return make(call("ora_mod", sql), Type::Number);
    }
    if (name == "LPAD" || name == "RPAD") {
        needArgs(args, 2, 3);
        std::vector<std::string> a = sql;
        a[0] = asText(args[0]);
        return make(call(name == "LPAD" ? "ora_lpad" : "ora_rpad", a), Type::Text);
    }
    if (name == "INSTR") {
        needArgs(args, 2, 4);
        std::vector<std::string> a = sql;
        a[0] = asText(args[0]);
        a[1] = asText(args[1]);
        return make(call("ora_instr", a), Type::Number);
    }
    if (name == "GREATEST" || name == "LEAST") {
        needArgs(args, 1, 255);
        // With one argument SQLite's max and min are aggregates and would collapse the rows, so a
        // lone argument is returned as it is.
        return make(args.size() == 1 ? sql[0] : call(name == "GREATEST" ? "max" : "min", sql),
                    firstKnownType(args, 0, 1));
    }
    if ((name == "MAX" || name == "MIN") && args.size() == 1)
        return make(rawName + "(" + (distinct ? "DISTINCT " : "") + sql[0] + ")", args[0].type);
    if (name == "SUM" || name == "AVG" || name == "COUNT")
        return make(rawName + "(" + (distinct ? "DISTINCT " : "") + (sql.empty() ? "" : sql[0]) + ")", Type::Number);
    if (name == "CHR") {
        needArgs(args, 1, 1);
        return make(call("char", sql), Type::Text);
    }
    if (name == "REPLACE") {
        needArgs(args, 2, 3);
        // The helper gets three arguments either way, with SQL NULL in place of a missing
        // replacement.
        std::vector<std::string> a = {asText(args[0]), sql[1], args.size() == 3 ? sql[2] : "NULL"};
        return make(call("ora_replace", a), Type::Text);
    }
    std::string s = rawName + "(" + (distinct ? "DISTINCT " : "");
    for (size_t i = 0; i < sql.size(); ++i)
        s += (i ? ", " : "") + sql[i];
    return make(s + ")", Type::Unknown);
}

} // namespace korax::server::dialect
