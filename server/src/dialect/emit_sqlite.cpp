// SQLite's spelling of what engines differ in: ora_* helpers over day counts and
// dynamically typed values, ?n binds, temp tables, LIMIT.
#include "emit_sqlite.h"

#include "ora_errors.h"
#include "parse.h"
#include "tokenizer.h"
#include "translator.h"

#include <algorithm>

namespace korax::server::dialect {

using namespace ast;

namespace {

// SQLite takes at most 127 arguments per function call: long chains nest.
constexpr size_t maxConcatArguments = 100;

std::string concatSql(const std::vector<std::string> &parts)
{
    if (parts.size() > maxConcatArguments) {
        std::vector<std::string> groups;
        for (size_t i = 0; i < parts.size(); i += maxConcatArguments) {
            const auto end = parts.begin() + static_cast<std::ptrdiff_t>(std::min(parts.size(), i + maxConcatArguments));
            groups.push_back(concatSql(std::vector<std::string>(parts.begin() + static_cast<std::ptrdiff_t>(i), end)));
        }
        return concatSql(groups);
    }
    std::string s = "ora_concat(";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            s += ", ";
        s += parts[i];
    }
    return s + ")";
}

} // namespace

void SqliteEmitter::asText(const Expr &e, std::string &o)
{
    if (e.type != Type::Date)
        return expr(e, o);
    o += "ora_date_text(";
    expr(e, o);
    o += ')';
}

namespace {

// korax_value1, korax_value2, ...: the columns of a subquery's rows compared as row values.
std::string rowValueNames(size_t count)
{
    if (count == 1)
        return "korax_value";
    std::string names;
    for (size_t i = 1; i <= count; ++i)
        names += (i > 1 ? ", korax_value" : "korax_value") + std::to_string(i);
    return names;
}

} // namespace

// SQLite has no ANY / ALL: the query's rows as a common table, and the comparison true,
// false or unknown as Oracle has it (ANY: true for some row, else unknown for some, else
// false; ALL: false for some row, else unknown for some, else true).
void SqliteEmitter::quantifiedQuery(const Expr &e, std::string &o)
{
    const std::string_view op = comparisonOperator(e.text);
    // (a, b) = ANY (subquery): each row's values compared as one row value
    const std::string values = rowValueNames(e.args[0]->kind == Expr::Kind::Tuple ? e.args[0]->args.size() : 1);
    auto rows = [&](std::string_view condition) {
        o += "EXISTS (WITH korax_rows(" + values + ") AS (";
        query(*e.query, o);
        o += ") SELECT 1 FROM korax_rows WHERE ";
        std::string comparison = "(";
        expr(*e.args[0], comparison);
        comparison += ' ';
        comparison += op;
        comparison += " (" + values + "))";
        if (condition == "false")
            o += "NOT " + comparison;
        else if (condition == "unknown")
            o += comparison + " IS NULL";
        else
            o += comparison;
        o += ')';
    };
    o += "(CASE WHEN ";
    rows(e.all ? "false" : "true");
    o += e.all ? " THEN 0 WHEN " : " THEN 1 WHEN ";
    rows("unknown");
    o += e.all ? " THEN NULL ELSE 1 END)" : " THEN NULL ELSE 0 END)";
}

std::string SqliteEmitter::textOperand(Operand l)
{
    return l.type == Type::Date ? "ora_date_text(" + l.sql + ")" : std::move(l.sql);
}

// A NUMBER(p, s) rounds and checks what it receives; one without limits reads text as a
// number. A table keeps doubles: a number carried exactly goes in as its nearest double.
void SqliteEmitter::storedNumber(Operand v, const DeclaredType &column, std::string &o)
{
    if (column.precision > 0)
        o += "ora_stored_number(" + v.sql + ", " + std::to_string(column.precision) + ", "
             + std::to_string(column.scale) + ")";
    else
        o += "ora_real(" + (v.maybeText ? "ora_number(" + v.sql + ")" : v.sql) + ")";
}

std::string SqliteEmitter::concatenation(const std::vector<std::string> &parts)
{
    return concatSql(parts);
}

// + and - read text as numbers and keep a date moved by a number a date. Numbers add in
// decimal (ora_add, ora_sub), a date less a date is the days between them to the second.
Emitter::Operand SqliteEmitter::arithmetic(Operand l, std::string_view op, const Expr &r, int &steps)
{
    const Type type = arithmeticType(l.type, op, r.type);
    std::string left = l.type == Type::Date || !l.maybeText ? std::move(l.sql) : "ora_number(" + l.sql + ")";
    std::string right;
    if (r.type == Type::Date)
        expr(r, right);
    else
        asNumber(r, right);
    if (type == Type::Date) {
        // SQLite's own + and - move the day count: a number carried exactly goes as its double
        if (r.type != Type::Date && mayBeExact(r))
            right = "ora_real(" + right + ")";
        if (l.type != Type::Date)
            left = "ora_real(" + left + ")";
    }
    // each step nests one call deeper, as a parenthesis would
    const bool nested = ++steps <= maxNestingDepth;
    if (type == Type::Date) {
        if (!nested)
            tooDeep(r.offset, "date steps");
        return Operand{(op == "-" ? "ora_date_sub(" : "ora_date_add(") + left + ", " + right + ")", type, false};
    }
    if (l.type == Type::Date && r.type == Type::Date)
        return Operand{"ora_days_between(" + left + ", " + right + ")", type, false};
    // A chain longer than that adds in binary, left to right as SQLite reads it: no
    // parentheses per operand, which would pile up past SQLite's parser stack.
    if (!nested)
        return Operand{left + ' ' + std::string(op) + ' ' + right, type, false};
    return Operand{(op == "-" ? "ora_sub(" : "ora_add(") + left + ", " + right + ")", type, false};
}

// A chain of numbers alone (no dates, no ||) adds in decimal as one flat call: the terms
// of a - negated, at most 100 a call (SQLite takes 127 arguments), calls of calls past that,
// so that a long chain nests no deeper than a few levels (SQLite's parser stack is short).
void SqliteEmitter::chain(const Expr &e, std::string &o)
{
    bool numbers = true;
    for (const std::string_view op : e.ops)
        numbers = numbers && (op == "+" || op == "-");
    for (const ExprPtr &a : e.args)
        numbers = numbers && a->type != Type::Date;
    if (!numbers)
        return Emitter::chain(e, o);
    std::vector<std::string> terms;
    for (size_t i = 0; i < e.args.size(); ++i) {
        std::string term;
        asNumber(*e.args[i], term);
        const bool minus = i > 0 && e.ops[i - 1] == "-";
        // SQLite's own minus reads a number carried exactly as another value
        terms.push_back(!minus ? std::move(term) : (mayBeExact(*e.args[i]) ? "ora_neg(" : "-(") + term + ")");
    }
    constexpr size_t perCall = 100;
    while (terms.size() > 1) {
        std::vector<std::string> calls;
        for (size_t i = 0; i < terms.size(); i += perCall) {
            std::string call = "ora_sum_of(";
            for (size_t j = i; j < std::min(terms.size(), i + perCall); ++j) {
                if (j > i)
                    call += ", ";
                call += terms[j];
            }
            calls.push_back(call + ")");
        }
        terms = std::move(calls);
    }
    o += terms.front();
}

// * and /: Oracle multiplies and divides exactly and refuses a zero divisor (ORA-01476).
void SqliteEmitter::product(const Expr &e, std::string &o)
{
    std::string l;
    bool leftMaybeText = mayBeText(*e.args[0]);
    expr(*e.args[0], l);
    int divisions = 0;
    for (size_t i = 0; i < e.ops.size(); ++i) {
        const Expr &r = *e.args[i + 1];
        const bool divide = e.ops[i] == "/";
        // each division nests one call deeper, as a parenthesis would
        if (divide && ++divisions > maxNestingDepth)
            tooDeep(r.offset, "divisions");
        std::string sql;
        if (!divide && i >= size_t(maxNestingDepth)) {
            // a long chain of products multiplies in binary
            sql = leftMaybeText ? "ora_number(" + l + ")" : std::move(l);
            sql += " * ";
            asNumber(r, sql);
        } else {
            sql = divide ? "ora_divide(" : "ora_mul(";
            sql += leftMaybeText ? "ora_number(" + l + ")" : l;
            sql += ", ";
            asNumber(r, sql);
            sql += ')';
        }
        l = std::move(sql);
        leftMaybeText = false;
    }
    o += l;
}


// (query) as a value: SQLite would take the first row, a second one is Oracle's error.
void SqliteEmitter::subquery(const Expr &e, std::string &o)
{
    const Query &q = *e.query;
    if (q.columnsKnown && q.columns.size() > 1) {
        // the row of (a, b) = (subquery)
        const std::string values = rowValueNames(q.columns.size());
        o += "(WITH korax_rows(" + values + ") AS (";
        query(q, o);
        o += ") SELECT " + values + " FROM korax_rows"
             " WHERE ora_single_row((SELECT count(*) FROM (SELECT 1 FROM korax_rows LIMIT 2)), 1) = 1)";
        return;
    }
    if (!q.columnsKnown || q.columns.size() != 1) {
        o += '(';
        query(q, o);
        o += ')';
        return;
    }
    const std::string column = quoteIdentifier(q.columns.front().name);
    o += "(SELECT ora_single_row(count(*), max(";
    o += column;
    o += ")) FROM (SELECT ";
    o += column;
    o += " FROM (";
    query(q, o);
    o += ") LIMIT 2))";
}

// SQLite reads at most 500 branches in one compound (SQLITE_MAX_COMPOUND_SELECT); the
// groups stay well below.
size_t SqliteEmitter::compoundBranches()
{
    return 400;
}

void SqliteEmitter::compoundTooLong(const Query &q, size_t maxBranches)
{
    throw oraErrorAt(q.offset, Ora::Unimplemented,
                     {"compound query too long: at most " + std::to_string(maxBranches) + " branches, or "
                      + std::to_string(maxBranches * maxBranches) + " joined by one UNION or UNION ALL"});
}

// A parenthesised branch: SQLite takes it as a subquery.
void SqliteEmitter::nestedBranch(const Query &inner, std::string &o)
{
    o += "SELECT ";
    if (inner.columnsKnown && !inner.columns.empty()) {
        for (size_t i = 0; i < inner.columns.size(); ++i) {
            if (i)
                o += ", ";
            o += quoteIdentifier(inner.columns[i].name);
        }
    } else {
        o += '*';
    }
    o += " FROM (";
    query(inner, o);
    o += ')';
}

void SqliteEmitter::tableName(const Path &name, bool sessionTable, std::string &o)
{
    // A table private to each session lives in the session's temp schema.
    if (sessionTable) {
        o += "temp.";
        o += name.back().text;
        return;
    }
    // SYS.DUAL is the one DUAL every session sees.
    if (lowerDotted(name) == "sys.dual") {
        o += name.back().text;
        return;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (i)
            o += '.';
        o += name[i].text;
    }
}

std::string SqliteEmitter::routineName(const Path &name)
{
    return mangledRoutineName(lowerDotted(name));
}

void SqliteEmitter::bind(size_t index, std::string &o)
{
    o += '?';
    o += std::to_string(index + 1);
}

void SqliteEmitter::special(const Expr &e, std::string &o)
{
    switch (e.kind) {
    case Expr::Kind::Sysdate:
        o += "ora_sysdate()";
        return;
    case Expr::Kind::Rownum:
        o += "row_number() OVER ()";
        return;
    case Expr::Kind::User:
        o += "ora_user()";
        return;
    case Expr::Kind::DateLiteral:
        o += "ora_to_date(";
        o += sqlTextLiteral(e.value);
        o += ", 'YYYY-MM-DD')";
        return;
    default:
        o += "CAST(ora_to_char_date(";
        asDate(*e.args[0], o);
        o += equalsIgnoreCase(e.text, "YEAR") ? ", 'YYYY')" : equalsIgnoreCase(e.text, "MONTH") ? ", 'MM')" : ", 'DD')";
        o += " AS INTEGER)";
        return;
    }
}

// The ora_* functions the server registers on each connection (sqlite/functions_*.cpp).
// Sums and averages of numbers are decimal (functions_decimal.cpp).
std::string SqliteEmitter::functionName(std::string_view oracleName)
{
    if (equalsIgnoreCase(oracleName, "SUM"))
        return "ora_sum";
    if (equalsIgnoreCase(oracleName, "AVG"))
        return "ora_avg";
    // SQLite's own SIGN, CEIL, FLOOR and EXP read a value of more digits than a double as NULL
    for (const std::string_view f : {"ABS", "SIGN", "CEIL", "FLOOR", "EXP"})
        if (equalsIgnoreCase(oracleName, f))
            return "ora_" + toLowerAscii(f);
    return std::string(oracleName);
}

std::string SqliteEmitter::helper(Helper h)
{
    switch (h) {
    case Helper::TextAsDate: return "ora_to_date_nls";
    case Helper::TextAsNumber: return "ora_number";
    case Helper::StoredDate: return "ora_date_value";
    case Helper::StoredText: return "ora_stored_text";
    case Helper::ToDate: return "ora_to_date";
    case Helper::DateText: return "ora_date_text";
    case Helper::DateToChar: return "ora_to_char_date";
    case Helper::NumberToChar: return "ora_to_char";
    case Helper::ToNumber: return "ora_to_number";
    case Helper::Trunc: return "ora_trunc";
    case Helper::TruncDate: return "ora_trunc_date";
    case Helper::Round: return "ora_round";
    case Helper::RoundDate: return "ora_round_date";
    case Helper::Substr: return "ora_substr";
    case Helper::Upper: return "ora_upper";
    case Helper::Lower: return "ora_lower";
    case Helper::Length: return "ora_length";
    case Helper::Concat: return "ora_concat";
    case Helper::AddMonths: return "ora_add_months";
    case Helper::LastDay: return "ora_last_day";
    case Helper::Mod: return "ora_mod";
    case Helper::Lpad: return "ora_lpad";
    case Helper::Rpad: return "ora_rpad";
    case Helper::Instr: return "ora_instr";
    case Helper::Chr: return "ora_chr";
    case Helper::Sqrt: return "ora_sqrt";
    case Helper::Ln: return "ora_ln";
    case Helper::Log: return "ora_log";
    case Helper::Power: return "ora_power";
    case Helper::Replace: return "ora_replace";
    case Helper::Initcap: return "ora_initcap";
    case Helper::Ascii: return "ora_ascii";
    case Helper::FitText: return "ora_fit_text";
    case Helper::NumericCharacters: return "ora_numeric_characters";
    case Helper::Translate: return "ora_translate";
    case Helper::Trim: return "ora_trim";
    case Helper::MonthsBetween: return "ora_months_between";
    case Helper::NextDay: return "ora_next_day";
    }
    return {};
}

// SQLite's max() and min() of several values are NULL when one is, as Oracle's are. The
// values compare as the first one's type: greatest('10', 9) compares text.
void SqliteEmitter::extremum(const Expr &e, bool greatest, std::string &o)
{
    // numbers that may be carried exactly are compared as decimals (SQLite puts a BLOB after
    // every number)
    const bool numbers = std::all_of(e.args.begin(), e.args.end(), [](const ExprPtr &a) { return a->type == Type::Number; });
    const bool exact = numbers && std::any_of(e.args.begin(), e.args.end(), [](const ExprPtr &a) { return mayBeExact(*a); });
    o += exact ? (greatest ? "ora_greatest(" : "ora_least(") : greatest ? "max(" : "min(";
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i)
            o += ", ";
        converted(*e.args[i], e.type, o);
    }
    o += ')';
}

// The session's NLS_SORT, read by the collation as the statement runs.
void SqliteEmitter::textSortKey(const std::string &sql, const std::string &rest, std::string &o)
{
    o += sql;
    o += " COLLATE ORA_SORT";
    o += rest;
}

} // namespace korax::server::dialect
