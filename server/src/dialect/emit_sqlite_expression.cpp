// Expressions and conditions as SQLite text, with the conversions Oracle makes
// between text, numbers and dates written out as ora_* calls.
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

// Joining text is associative, so regrouping the parts leaves the result unchanged. The caller
// must pass at least one part; chain() passes two or more, because a run of || holds its left
// operand and one further operand per operator.
std::string concatSql(const std::vector<std::string> &parts)
{
    // With 250 parts the groups hold 100, 100 and 50, and the outer ora_concat then takes 3
    // arguments. The groups go through this function again, so a chain of more than 10000 parts
    // gains another level instead of breaking the limit.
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

// Stops the translation with an error placed at the operand that crossed the limit. Callers count
// their own steps, because the nesting comes from the helper calls they write around the previous
// result and not from the depth of the syntax tree.
[[noreturn]] void tooDeep(size_t offset, std::string_view what)
{
    throw oraErrorAt(offset, Ora::Unimplemented,
                     {"statement nested too deeply: more than " + std::to_string(maxNestingDepth) + " " + std::string(what)
                      + " in a row"});
}

} // namespace

// The emitting methods append to a string the caller owns, so the pieces of one statement are
// built in a single buffer. This form starts that buffer for an expression standing alone.
std::string SqliteEmitter::expression(const Expr &e)
{
    std::string o;
    expr(e, o);
    return o;
}

// Only a date needs a conversion here, since it is held as a day count and would otherwise show up
// as a number. Other types pass through unchanged.
void SqliteEmitter::asText(const Expr &e, std::string &o)
{
    if (e.type != Type::Date)
        return expr(e, o);
    o += "ora_date_text(";
    expr(e, o);
    o += ')';
}

// Wraps what can arrive as text: a text literal, a bind, or an expression typed as text. A bind is
// wrapped whatever its type says, as its value is supplied at run time. A date or a number passes
// through, so a day count is not parsed as text.
void SqliteEmitter::asDate(const Expr &e, std::string &o)
{
    if (!(isTextLiteral(e) || isBind(e) || e.type == Type::Text))
        return expr(e, o);
    o += "ora_to_date_nls(";
    expr(e, o);
    o += ')';
}

// The conversion is left out where the operand cannot be text, which keeps plain numeric
// expressions free of a function call per operand.
void SqliteEmitter::asNumber(const Expr &e, std::string &o)
{
    if (!mayBeText(e))
        return expr(e, o);
    o += "ora_number(";
    expr(e, o);
    o += ')';
}

// What a DATE column receives: text read in the NLS format, a day count checked
// against the range of dates.
void SqliteEmitter::stored(const Expr &e, bool date, std::string &o)
{
    if (!date)
        return expr(e, o);
    o += "ora_date_value(";
    expr(e, o);
    o += ')';
}

// Writes nothing for an empty vector, so callers can put their own parentheses around it and get
// "()" for a call without arguments.
void SqliteEmitter::list(const std::vector<ExprPtr> &args, std::string &o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            o += ", ";
        expr(*args[i], o);
    }
}

// "a OR b OR c OR d" as ((a OR b) OR (c OR d)): SQLite limits how deep an
// expression goes, and a long flat chain read left to right is that deep.
void SqliteEmitter::balanced(const std::vector<ExprPtr> &terms, size_t from, size_t to, std::string_view op,
                             std::string &o)
{
    // The range is half open and must hold at least one term: an empty one would never reach this
    // exit and would recurse forever. A single term is written without added parentheses.
    if (to - from == 1)
        return expr(*terms[from], o);
    // Five terms split at 2 and give ((a OR b) OR (c OR (d OR e))). Halving makes the depth grow
    // with the logarithm of the count, about 10 levels for 1000 terms, and the terms keep their
    // order.
    const size_t mid = from + (to - from) / 2;
    o += '(';
    balanced(terms, from, mid, op, o);
    o += op;
    balanced(terms, mid, to, op, o);
    o += ')';
}

// Appends the text of one node and recurses into its operands. Conditions, signs and CASE bring
// their own parentheses, so they can stand inside any other expression. Chains bring none and rely
// on Paren nodes for grouping.
void SqliteEmitter::expr(const Expr &e, std::string &o)
{
    using K = Expr::Kind;
    switch (e.kind) {
    case K::Number:
        o += e.text;
        return;
    case K::String:
        o += sqlTextLiteral(e.value);
        return;
    case K::Null:
        o += "NULL";
        return;
    case K::Bind:
        o += '?';
        // Bind indexes count from 0 and SQLite's numbered parameters from 1, so bind 0 becomes ?1.
        // Two uses of the same index read the same bound value.
        o += std::to_string(e.bind + 1);
        return;
    case K::Name:
        // A routine may be named without parentheses in the source, but SQLite would take the bare
        // name for a column, so the empty argument list is added.
        if (e.routine) {
            o += mangledRoutineName(lowerDotted(e.path));
            o += "()";
            return;
        }
        for (size_t i = 0; i < e.path.size(); ++i) {
            if (i)
                o += '.';
            o += e.path[i].text;
        }
        return;
    case K::Call:
        return call(e, o);
    case K::Sysdate:
        o += "ora_sysdate()";
        return;
    case K::Rownum:
        // This numbers the rows in the result. SQLite accepts no window function in WHERE, which
        // is why a limit on ROWNUM travels separately as rowLimit and is written by query().
        o += "row_number() OVER ()";
        return;
    case K::User:
        o += "ora_user()";
        return;
    case K::DateLiteral:
        // The format is spelled out so that the literal does not depend on the NLS format that
        // asDate() relies on.
        o += "ora_to_date(";
        o += sqlTextLiteral(e.value);
        o += ", 'YYYY-MM-DD')";
        return;
    case K::Paren:
    case K::Tuple:
        o += '(';
        list(e.args, o);
        o += ')';
        return;
    case K::Sign:
        // The parentheses keep two nested signs apart: minus of minus 5 becomes (-(-5)), where
        // "--5" would start an SQL comment.
        o += '(';
        o += e.text;
        asNumber(*e.args[0], o);
        o += ')';
        return;
    case K::Chain:
        // The first operator decides for the whole node, so a chain must not be empty and must not
        // mix * and / with + - and ||.
        if (e.ops.front() == "*" || e.ops.front() == "/")
            return product(e, o);
        return chain(e, o);
    case K::Compare:
        return compare(e, o);
    case K::And:
        return balanced(e.args, 0, e.args.size(), " AND ", o);
    case K::Or:
        return balanced(e.args, 0, e.args.size(), " OR ", o);
    case K::Not:
        o += "(NOT ";
        expr(*e.args[0], o);
        o += ')';
        return;
    case K::Like:
        o += '(';
        // Both sides are read as text, so a date is matched in its displayed form and not by its
        // day count.
        asText(*e.args[0], o);
        o += e.negated ? " NOT LIKE " : " LIKE ";
        asText(*e.args[1], o);
        if (e.args.size() > 2) {
            o += " ESCAPE ";
            expr(*e.args[2], o);
        }
        o += ')';
        return;
    case K::Between: {
        // A date on the left makes both bounds go through asDate(), so text bounds are compared as
        // dates. With any other type on the left the bounds are written as they are.
        const bool date = e.args[0]->type == Type::Date;
        o += '(';
        expr(*e.args[0], o);
        o += e.negated ? " NOT BETWEEN " : " BETWEEN ";
        date ? asDate(*e.args[1], o) : expr(*e.args[1], o);
        o += " AND ";
        date ? asDate(*e.args[2], o) : expr(*e.args[2], o);
        o += ')';
        return;
    }
    case K::InList:
    // Whether a query or a list follows is decided by e.query, not by the kind. In the list form
    // args[0] is the value tested and the candidates start at index 1.
    case K::InQuery: {
        o += '(';
        expr(*e.args[0], o);
        o += e.negated ? " NOT IN (" : " IN (";
        if (e.query) {
            query(*e.query, o);
        } else {
            // Candidates are converted one by one, as a list may mix dates with text.
            const bool date = e.args[0]->type == Type::Date;
            for (size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    o += ", ";
                date ? asDate(*e.args[i], o) : expr(*e.args[i], o);
            }
        }
        o += "))";
        return;
    }
    case K::IsNull:
        o += '(';
        expr(*e.args[0], o);
        o += e.negated ? " IS NOT NULL)" : " IS NULL)";
        return;
    case K::Case:
        return caseExpr(e, o);
    case K::Exists:
        o += "(EXISTS (";
        query(*e.query, o);
        o += "))";
        return;
    case K::Subquery:
        return subquery(e, o);
    case K::Extract:
        // The format yields digits as text, and the cast makes them a number: March gives '03' and
        // then 3. A field other than YEAR or MONTH is read as the day.
        o += "CAST(ora_to_char_date(";
        asDate(*e.args[0], o);
        o += equalsIgnoreCase(e.text, "YEAR") ? ", 'YYYY')" : equalsIgnoreCase(e.text, "MONTH") ? ", 'MM')" : ", 'DD')";
        o += " AS INTEGER)";
        return;
    }
}

void SqliteEmitter::compare(const Expr &e, std::string &o)
{
    const Expr &l = *e.args[0];
    const Expr &r = *e.args[1];
    // SQLite has no ^= operator, so both alternative spellings of "not equal" become the standard
    // one.
    const std::string_view op = (e.text == "!=" || e.text == "^=") ? std::string_view("<>") : e.text;
    o += '(';
    // The order of these cases matters. Dates come first, so a date against text converts the text
    // to a date; the number cases then see no dates unless both sides are dates, which the last
    // case writes plainly.
    if (l.type == Type::Date && r.type != Type::Date) {
        expr(l, o);
        o += ' ';
        o += op;
        o += ' ';
        asDate(r, o);
    } else if (r.type == Type::Date && l.type != Type::Date) {
        asDate(l, o);
        o += ' ';
        o += op;
        o += ' ';
        expr(r, o);
    } else if (l.type == Type::Number && mayBeText(r)) {
        // SQLite sorts any number before any text when no column affinity applies, so without the
        // conversion 10 < '9' would hold. Only the side that may be text is wrapped.
        expr(l, o);
        o += ' ';
        o += op;
        o += ' ';
        asNumber(r, o);
    } else if (r.type == Type::Number && mayBeText(l)) {
        asNumber(l, o);
        o += ' ';
        o += op;
        o += ' ';
        expr(r, o);
    } else if (isTextLiteral(l) && isTextLiteral(r)) {
        // two literals compare blank-padded, as CHAR values
        o += "rtrim(";
        // 'AB' = 'AB  ' becomes rtrim('AB', ' ') = rtrim('AB  ', ' ') and holds. If one side is
        // not a literal, this case is skipped and trailing blanks count.
        expr(l, o);
        o += ", ' ') ";
        o += op;
        o += " rtrim(";
        expr(r, o);
        o += ", ' ')";
    } else {
        expr(l, o);
        o += ' ';
        o += op;
        o += ' ';
        expr(r, o);
    }
    o += ')';
}

// + - || left to right: runs of || are one ora_concat call; + and - read text as
// numbers and keep a date moved by a number a date.
void SqliteEmitter::chain(const Expr &e, std::string &o)
{
    // The left operand built so far. Its type picks the conversion for the next operator, and
    // maybeText tells whether it still needs ora_number before arithmetic.
    struct Value
    {
        std::string sql;
        Type type;
        bool maybeText;
    };
    auto text = [&](const Expr &x) {
        std::string s;
        asText(x, s);
        return s;
    };
    Value l{std::string(), e.args[0]->type, mayBeText(*e.args[0])};
    expr(*e.args[0], l.sql);
    int dateSteps = 0;
    // While this is not empty it holds the real left operand, and l.sql may have been moved from.
    // It must be folded back into l before l.sql is read again.
    std::vector<std::string> pending;  // operands of a run of ||, as text
    for (size_t i = 0; i < e.ops.size(); ++i) {
        const std::string_view op = e.ops[i];
        const Expr &r = *e.args[i + 1];
        if (op == "||") {
            // The first || of a run brings in the left operand, so a || b || c collects three
            // parts. An arithmetic result needs no parentheses here, since it becomes a whole
            // function argument.
            if (pending.empty())
                pending.push_back(l.type == Type::Date ? "ora_date_text(" + l.sql + ")" : std::move(l.sql));
            pending.push_back(text(r));
            continue;
        }
        // A + or - ends the run. For a || b + c the left side becomes ora_concat(a, b), marked as
        // text, so the step below writes ora_number(ora_concat(a, b)) + c for a numeric c.
        if (!pending.empty()) {
            l = Value{concatSql(pending), Type::Text, true};
            pending.clear();
        }
        const Type type = arithmeticType(l.type, op, r.type);
        // Left to right as SQLite reads it: no parentheses per operand, which a
        // long chain would pile up past SQLite's parser stack.
        std::string sql;
        // After one arithmetic step maybeText is false, so ora_number is not repeated along the
        // chain.
        if (l.type == Type::Date || !l.maybeText)
            sql = std::move(l.sql);
        else
            sql = "ora_number(" + l.sql + ")";
        sql += ' ';
        sql += op;
        sql += ' ';
        // A date on the right keeps its day count, as in the difference of two dates.
        if (r.type == Type::Date)
            expr(r, sql);
        else
            asNumber(r, sql);
        // For a date d, d + 1 + 2 gives ora_date_value(ora_date_value(d + 1) + 2), so each
        // intermediate date is checked too. Numeric steps stay flat and are not counted.
        if (type == Type::Date) {
            // each step nests one call deeper, as a parenthesis would
            if (++dateSteps > maxNestingDepth)
                tooDeep(r.offset, "date steps");
            l = Value{"ora_date_value(" + sql + ")", type, false};
        } else {
            l = Value{std::move(sql), type, false};
        }
    }
    // A run that reaches the end of the chain has no later operator to fold it, so it is closed
    // here.
    if (!pending.empty())
        l.sql = concatSql(pending);
    o += l.sql;
}

// * and /: Oracle divides exactly and refuses a zero divisor (ORA-01476).
void SqliteEmitter::product(const Expr &e, std::string &o)
{
    std::string l;
    // True at most for the first operand: whatever a step produces is already a number.
    bool leftMaybeText = mayBeText(*e.args[0]);
    expr(*e.args[0], l);
    int divisions = 0;
    for (size_t i = 0; i < e.ops.size(); ++i) {
        const Expr &r = *e.args[i + 1];
        std::string sql;
        if (e.ops[i] == "/") {
            // each division nests one call deeper, as a parenthesis would
            if (++divisions > maxNestingDepth)
                tooDeep(r.offset, "divisions");
            // The whole left side becomes the first argument, which keeps the left to right order:
            // a * b / c * d gives ora_divide(a * b, c) * d. Multiplications add no nesting and are
            // not counted.
            sql = "ora_divide(";
            sql += leftMaybeText ? "ora_number(" + l + ")" : l;
            sql += ", ";
            asNumber(r, sql);
            sql += ')';
        } else {
            sql = leftMaybeText ? "ora_number(" + l + ")" : std::move(l);
            sql += " * ";
            asNumber(r, sql);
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
    // The check below has to name the one column, so a query with unknown columns or several of
    // them is written as a plain subquery.
    if (!q.columnsKnown || q.columns.size() != 1) {
        o += '(';
        query(q, o);
        o += ')';
        return;
    }
    const std::string column = quoteIdentifier(q.columns.front().name);
    // LIMIT 2 fetches just enough rows to tell one from several. With one row max() is that row's
    // value, with none it is NULL, and the count lets ora_single_row reject two. The limit sits in
    // a layer of its own so that it cannot clash with an ORDER BY or LIMIT inside the query.
    o += "(SELECT ora_single_row(count(*), max(";
    o += column;
    o += ")) FROM (SELECT ";
    o += column;
    o += " FROM (";
    query(q, o);
    o += ") LIMIT 2))";
}

// The arguments lie flat in e.args: the subject if there is one, then WHEN and THEN in pairs, then
// the ELSE value if there is one.
void SqliteEmitter::caseExpr(const Expr &e, std::string &o)
{
    o += "(CASE";
    size_t i = 0;
    const Expr *subject = nullptr;
    if (e.caseSubject) {
        subject = e.args[0].get();
        o += ' ';
        expr(*subject, o);
        i = 1;
    }
    // A subject, two pairs and an ELSE make 6 arguments: the pairs start at 1 and 3 and end before
    // index 5.
    const size_t pairsEnd = e.args.size() - (e.caseElse ? 1 : 0);
    for (; i < pairsEnd; i += 2) {
        o += " WHEN ";
        // Text compared with a date subject is converted, as compare() does for a written
        // comparison.
        if (subject && subject->type == Type::Date)
            asDate(*e.args[i], o);
        else
            expr(*e.args[i], o);
        o += " THEN ";
        expr(*e.args[i + 1], o);
    }
    if (e.caseElse) {
        o += " ELSE ";
        expr(*e.args.back(), o);
    }
    o += " END)";
}

} // namespace korax::server::dialect
