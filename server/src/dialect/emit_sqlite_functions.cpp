// Function calls as SQLite text: the server's routines by their registered names,
// Oracle's built-ins as SQLite functions and ora_* helpers.
#include "emit_sqlite.h"

#include "tokenizer.h"
#include "translator.h"

namespace korax::server::dialect {

using namespace ast;

// Picks one of four spellings and then adds the window clause, which can follow any of them.
void SqliteEmitter::call(const Expr &e, std::string &o)
{
    // A dotted name is a routine of the server. SQLite function names have no dots, so the path is
    // lowered and mangled into the one name, as expr() does for a routine without parentheses.
    if (e.path.size() >= 2) {
        o += mangledRoutineName(lowerDotted(e.path));
        o += '(';
        list(e.args, o);
        o += ')';
    } else if (e.star) {
        o += e.path[0].text;
        o += "(*)";
    } else if (!e.builtin || !builtin(e, o)) {
        // Reached when the name is not a built-in or builtin() declined it. That works because
        // builtin() appends nothing before it returns false; otherwise the name would follow
        // half-written text.
        o += e.path[0].text;
        o += e.distinct ? "(DISTINCT " : "(";
        list(e.args, o);
        o += ')';
    }
    if (!e.over)
        return;
    o += " OVER (";
    if (!e.partitionBy.empty()) {
        o += "PARTITION BY ";
        list(e.partitionBy, o);
    }
    if (!e.overOrderBy.empty()) {
        // With neither partition nor order the result is OVER (), a window over all rows of the
        // query.
        o += e.partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
        orderBy(e.overOrderBy, o);
    }
    o += ')';
}

// DECODE(x, s1, r1, ..., [default]): NULL matches NULL.
void SqliteEmitter::decode(const Expr &e, std::string &o)
{
    const std::vector<ExprPtr> &args = e.args;
    const Expr &x = *args[0];
    // The division drops an odd argument: x, s1, r1, s2, r2, d has 6 arguments and 5 / 2 = 2
    // pairs, and the even total marks d as the default. Without d there are 5 arguments and still
    // 2 pairs.
    const size_t pairs = (args.size() - 1) / 2;
    bool allConstant = true;
    // The short form CASE x WHEN s compares with =, which NULL never satisfies. It is used only if
    // each search value is a constant other than NULL, so that a NULL in x could not have matched
    // anyway.
    for (size_t i = 0; i < pairs; ++i)
        if (!isConstant(*args[1 + 2 * i]) || isNullLiteral(*args[1 + 2 * i]))
            allConstant = false;
    o += "(CASE";
    if (allConstant) {
        o += ' ';
        expr(x, o);
    }
    for (size_t i = 0; i < pairs; ++i) {
        const Expr &search = *args[1 + 2 * i];
        o += " WHEN ";
        // In the long form x is written again in each WHEN, and IS makes NULL equal to NULL while
        // comparing other values like =.
        if (!allConstant) {
            expr(x, o);
            o += isNullLiteral(search) ? " IS NULL" : " IS ";
        }
        if (!isNullLiteral(search) || allConstant) {
            // A search value for a date is converted in both forms, so that text is not compared
            // with a day count.
            if (x.type == Type::Date)
                asDate(search, o);
            else
                expr(search, o);
        }
        o += " THEN ";
        expr(*args[2 + 2 * i], o);
    }
    // Without a default no ELSE is written, and CASE gives NULL when nothing matches.
    if (args.size() % 2 == 0) {
        o += " ELSE ";
        expr(*args.back(), o);
    }
    o += " END)";
}

// Returns false, with o untouched, for a name it does not translate. Arguments are read by
// position without counting them here, so a call must arrive with as many as its function
// requires.
bool SqliteEmitter::builtin(const Expr &e, std::string &o)
{
    const std::string name = toUpperAscii(e.path[0].text);
    const std::vector<ExprPtr> &a = e.args;
    // fn(arguments, the first read as text when it is a date)
    auto helper = [&](std::string_view fn, size_t textArgs) {
        // Arguments from index textArgs on are written as they are, which suits positions and
        // lengths. Inside this method the lambda hides the member function of the same name.
        o += fn;
        o += '(';
        for (size_t i = 0; i < a.size(); ++i) {
            if (i)
                o += ", ";
            if (i < textArgs)
                asText(*a[i], o);
            else
                expr(*a[i], o);
        }
        o += ')';
    };
    if (name == "NVL") {
        // NVL(date, 'text') reads the text as a date
        o += "coalesce(";
        expr(*a[0], o);
        o += ", ";
        if (a[0]->type == Type::Date && a[1]->type != Type::Date)
            asDate(*a[1], o);
        else
            expr(*a[1], o);
        o += ')';
    } else if (name == "NVL2") {
        o += "(CASE WHEN ";
        expr(*a[0], o);
        o += " IS NOT NULL THEN ";
        expr(*a[1], o);
        o += " ELSE ";
        expr(*a[2], o);
        o += " END)";
    } else if (name == "DECODE") {
        decode(e, o);
    } else if (name == "COALESCE" || name == "GREATEST" || name == "LEAST") {
        // A single argument is written bare: SQLite's max(x) and min(x) with one argument are
        // aggregates, which would collapse the rows, and its coalesce needs at least two. With
        // more arguments max and min compare within the row and give NULL if one is NULL, as
        // GREATEST and LEAST do.
        if (a.size() == 1)
            expr(*a[0], o);
        else
            helper(name == "COALESCE" ? "coalesce" : name == "GREATEST" ? "max" : "min", 0);
    } else if (name == "TRUNC" || name == "ROUND") {
        // SQLite cannot tell a day count from an ordinary number, so the helper is chosen here by
        // the type in the syntax tree.
        const bool date = a[0]->type == Type::Date;
        helper(name == "TRUNC" ? (date ? "ora_trunc_date" : "ora_trunc") : (date ? "ora_round_date" : "ora_round"), 0);
    } else if (name == "SUBSTR") {
        helper("ora_substr", 1);
    } else if (name == "UPPER") {
        helper("ora_upper", 1);
    } else if (name == "LOWER") {
        helper("ora_lower", 1);
    } else if (name == "LENGTH") {
        helper("ora_length", 1);
    } else if (name == "CONCAT") {
        helper("ora_concat", 2);
    } else if (name == "TO_CHAR") {
        // Without a format a date takes the same helper as asText(), so explicit and implicit
        // conversion give the same text.
        if (a[0]->type == Type::Date) {
            o += a.size() == 1 ? "ora_date_text(" : "ora_to_char_date(";
            expr(*a[0], o);
            if (a.size() > 1) {
                o += ", ";
                expr(*a[1], o);
            }
            o += ')';
        } else {
            o += "ora_to_char(";
            expr(*a[0], o);
            if (a.size() > 1) {
                o += ", ";
                expr(*a[1], o);
            }
            o += ')';
        }
    } else if (name == "TO_DATE") {
        // A date is already in its final form and passes through; parsing it as text would fail or
        // change it.
        if (a[0]->type == Type::Date) {
            expr(*a[0], o);
        } else {
            // One argument means the NLS format, the same conversion asDate() writes.
            o += a.size() == 1 ? "ora_to_date_nls(" : "ora_to_date(";
            expr(*a[0], o);
            if (a.size() > 1) {
                o += ", ";
                expr(*a[1], o);
            }
            o += ')';
        }
    } else if (name == "TO_NUMBER") {
        o += "ora_to_number(";
        expr(*a[0], o);
        o += ')';
    } else if (name == "ADD_MONTHS") {
        helper("ora_add_months", 0);
    } else if (name == "LAST_DAY") {
        helper("ora_last_day", 0);
    } else if (name == "MOD") {
        helper("ora_mod", 0);
    } else if (name == "LPAD") {
        helper("ora_lpad", 1);
    } else if (name == "RPAD") {
        helper("ora_rpad", 1);
    } else if (name == "INSTR") {
        // The string and the text sought are read as text; a start position or occurrence passes
        // unchanged.
        helper("ora_instr", 2);
    } else if (name == "CHR") {
        helper("char", 0);
    } else if (name == "REPLACE") {
        // The helper gets three arguments in either case, with NULL standing for a replacement
        // that was not given.
        o += "ora_replace(";
        asText(*a[0], o);
        o += ", ";
        expr(*a[1], o);
        o += ", ";
        if (a.size() == 3)
            expr(*a[2], o);
        else
            o += "NULL";
        o += ')';
    } else {
        return false;
    }
    return true;
}

} // namespace korax::server::dialect
