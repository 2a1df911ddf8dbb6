// Expressions and conditions: their shape, with the engine's conversions where
// Oracle converts between text, numbers and dates.
#include "emit.h"

#include "number_literal.h"
#include "ora_errors.h"
#include "tokenizer.h"

#include <algorithm>

namespace korax::server::dialect {

using namespace ast;

// Returns the text on its own, for callers such as chain that wrap or join it afterwards instead
// of appending it.
std::string Emitter::expression(const Expr &e)
{
    std::string o;
    expr(e, o);
    return o;
}

std::string Emitter::call(const RoutineCall &c)
{
    std::string o = "CALL " + routineName(c.routine) + "(";
    list(c.args, o);
    return o + ")";
}

// + - || left to right: runs of || are one concatenation; + and - read text as numbers
// and keep a date moved by a number a date.
void Emitter::chain(const Expr &e, std::string &o)
{
    Operand l{expression(*e.args[0]), e.args[0]->type, mayBeText(*e.args[0])};
    int steps = 0;
    std::vector<std::string> pending;  // operands of a run of ||, as text
    for (size_t i = 0; i < e.ops.size(); ++i) {
        const std::string_view op = e.ops[i];
        const Expr &r = *e.args[i + 1];
        if (op == "||") {
            // A run opens with the whole value computed so far, so d + 1 || 'x' || 'y' becomes one
            // concatenation of three parts. l is moved from here and gets a new value before it is
            // read again.
            if (pending.empty())
                pending.push_back(textOperand(std::move(l)));
            std::string text;
            asText(r, text);
            pending.push_back(std::move(text));
            continue;
        }
        if (!pending.empty()) {
            l = Operand{concatenation(pending), Type::Text, true};
            pending.clear();
        }
        l = arithmetic(std::move(l), op, r, steps);
    }
    // A chain that ends in || still has its last run unjoined.
    if (!pending.empty())
        l.sql = concatenation(pending);
    o += l.sql;
}

void Emitter::like(const Expr &e, std::string &o)
{
    o += '(';
    asText(*e.args[0], o);
    o += e.negated ? " NOT LIKE " : " LIKE ";
    asText(*e.args[1], o);
    if (e.args.size() > 2) {
        o += " ESCAPE ";
        expr(*e.args[2], o);
    } else {
        // Engines such as PostgreSQL treat backslash as an escape by default, so the clause must
        // be spelled even when the statement has none.
        o += defaultEscape();
    }
    o += ')';
}

void Emitter::asDate(const Expr &e, std::string &o)
{
    if (e.type == Type::Date || !(isTextLiteral(e) || isBind(e) || e.type == Type::Text))
        return expr(e, o);
    if (isBind(e) && std::find(m_bindsReadAsDates.begin(), m_bindsReadAsDates.end(), bindOf(e)) == m_bindsReadAsDates.end())
        m_bindsReadAsDates.push_back(bindOf(e));
    o += helper(Helper::TextAsDate);
    o += '(';
    expr(e, o);
    o += ')';
}

void Emitter::asNumber(const Expr &e, std::string &o)
{
    if (!mayBeText(e))
        return expr(e, o);
    o += helper(Helper::TextAsNumber);
    o += '(';
    expr(e, o);
    o += ')';
}

// One side of a blank-padded comparison: the text without its trailing blanks, so that
// values differing only in them meet ('M ' = 'M'); a literal loses them here.
void Emitter::blankPadded(const Expr &e, std::string &o)
{
    if (e.kind == Expr::Kind::String) {
        const size_t end = e.value.find_last_not_of(' ');
        o += sqlTextLiteral(end == std::string::npos ? std::string() : e.value.substr(0, end + 1));
        return;
    }
    if (comparesBlankPadded(e)) {
        expr(e, o);
        return;
    }
    o += "rtrim(";
    expr(e, o);
    o += ", ' ')";
}

namespace {

size_t characters(std::string_view utf8)
{
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

// A CHAR(n) column holds at most n characters: beside a literal of n characters or more
// without its trailing blanks, its blank-padded equality is the plain one (a longer literal
// never matches), so the column goes as stored, without an rtrim of every row.
bool Emitter::equalAsStored(const Expr &column, const Expr &literal)
{
    if (column.charLength <= 0 || literal.kind != Expr::Kind::String)
        return false;
    const size_t end = literal.value.find_last_not_of(' ');
    return end != std::string::npos
        && characters(std::string_view(literal.value).substr(0, end + 1)) >= static_cast<size_t>(column.charLength);
}

void Emitter::paddedEquality(const Expr &e, const Expr &other, std::string &o)
{
    if (equalAsStored(e, other))
        expr(e, o);
    else
        blankPadded(e, o);
}

void Emitter::list(const std::vector<ExprPtr> &args, std::string &o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            o += ", ";
        expr(*args[i], o);
    }
}

// "a OR b OR c OR d" as ((a OR b) OR (c OR d)): engines limit how deep an
// expression goes, and a long flat chain read left to right is that deep.
void Emitter::balanced(const std::vector<ExprPtr> &terms, size_t from, size_t to, std::string_view op,
                       std::string &o)
{
    // Ends the recursion, and a single term gets no parentheses. The range must hold at least one
    // term, because an empty one would split into itself forever.
    if (to - from == 1)
        return expr(*terms[from], o);
    // Five terms split 2 and 3, giving ((a OR b) OR (c OR (d OR e))); a thousand terms nest only
    // ten levels. The order of the terms is kept, and AND and OR are associative, so the
    // regrouping does not change the result.
    const size_t mid = from + (to - from) / 2;
    o += '(';
    balanced(terms, from, mid, op, o);
    o += op;
    balanced(terms, mid, to, op, o);
    o += ')';
}

void Emitter::expr(const Expr &e, std::string &o)
{
    using K = Expr::Kind;
    switch (e.kind) {
    case K::Number:
        if (pastNumberRange(e.text))
            throw oraErrorAt(e.offset, Ora::NumericOverflow);
        numberLiteral(e.text, o);
        return;
    case K::String:
        o += textLiteral(e.value);
        return;
    case K::Null:
        o += "NULL";
        return;
    case K::Bind:
        bind(e.bind, o);
        return;
    case K::Name:
        if (e.routine) {
            o += routineName(e.path);
            o += "()";
            return;
        }
        if (e.resultColumn) {
            o += std::to_string(e.resultColumn);
            return;
        }
        if (const std::string *through = rerouted(e.source, e.path.back().bare())) {
            o += *through;
            return;
        }
        for (size_t i = 0; i < e.path.size(); ++i) {
            if (i)
                o += '.';
            ident(e.path[i], o);
        }
        return;
    case K::Call:
        return call(e, o);
    case K::Rownum:
        if (!m_rownumAs.empty()) {
            o += m_rownumAs;
            return;
        }
        return special(e, o);
    case K::Sysdate:
    case K::User:
    case K::DateLiteral:
    case K::Extract:
        return special(e, o);
    case K::Paren:
    case K::Tuple:
        o += '(';
        list(e.args, o);
        o += ')';
        return;
    case K::Sign:
        if (e.text == "-")
            return negative(*e.args[0], o);
        o += '(';
        o += e.text;
        asNumber(*e.args[0], o);
        o += ')';
        return;
    case K::Chain:
        if (e.ops.front() == "*" || e.ops.front() == "/")
            return product(e, o);
        return chain(e, o);
    case K::Compare:
        return compare(e, o);
    case K::Quantified:
        return quantified(e, o);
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
        return like(e, o);
    case K::Between: {
        const bool date = e.args[0]->type == Type::Date;
        const bool text = e.args[0]->type == Type::Text || isTextLiteral(*e.args[0]);
        if (!date && !text && (ordersNumbersItself(*e.args[0], *e.args[1]) || ordersNumbersItself(*e.args[0], *e.args[2]))) {
            o += e.negated ? "(NOT (" : "((";
            orderedNumbers(*e.args[0], ">=", *e.args[1], o);
            o += " AND ";
            orderedNumbers(*e.args[0], "<=", *e.args[2], o);
            o += "))";
            return;
        }
        o += "((";
        expr(*e.args[0], o);
        o += ')';
        if (text)
            o += binaryText();
        o += e.negated ? " NOT BETWEEN " : " BETWEEN ";
        date ? asDate(*e.args[1], o) : expr(*e.args[1], o);
        o += " AND ";
        date ? asDate(*e.args[2], o) : expr(*e.args[2], o);
        o += ')';
        return;
    }
    case K::InList:
    case K::InQuery: {
        o += '(';
        if (!e.query && e.args[0]->padded
            && std::all_of(e.args.begin() + 1, e.args.end(), [&](const ExprPtr &a) { return equalAsStored(*e.args[0], *a); }))
            expr(*e.args[0], o);
        else if (!e.query && e.args[0]->padded
            && std::all_of(e.args.begin() + 1, e.args.end(), [](const ExprPtr &a) { return a->padded; }))
            blankPadded(*e.args[0], o);
        else
            expr(*e.args[0], o);
        o += e.negated ? " NOT IN (" : " IN (";
        if (e.query) {
            query(*e.query, o);
        } else {
            const bool date = e.args[0]->type == Type::Date;
            const bool padded = e.args[0]->padded
                && std::all_of(e.args.begin() + 1, e.args.end(), [](const ExprPtr &a) { return a->padded; });
            for (size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    o += ", ";
                date ? asDate(*e.args[i], o) : padded ? blankPadded(*e.args[i], o) : expr(*e.args[i], o);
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
    }
}

void Emitter::compare(const Expr &e, std::string &o)
{
    compare(*e.args[0], e.text, *e.args[1], o);
}

// x op ANY (a, b) is x op a OR x op b; ALL joins them with AND. Against a query each
// engine says it its own way.
void Emitter::quantified(const Expr &e, std::string &o)
{
    if (e.query)
        return quantifiedQuery(e, o);
    o += '(';
    for (size_t i = 1; i < e.args.size(); ++i) {
        if (i > 1)
            o += e.all ? " AND " : " OR ";
        compare(*e.args[0], e.text, *e.args[i], o);
    }
    o += ')';
}

void Emitter::quantifiedQuery(const Expr &e, std::string &o)
{
    o += '(';
    expr(*e.args[0], o);
    o += ' ';
    o += comparisonOperator(e.text);
    o += e.all ? " ALL (" : " ANY (";
    query(*e.query, o);
    o += "))";
}

std::string_view Emitter::comparisonOperator(std::string_view op)
{
    return (op == "!=" || op == "^=") ? std::string_view("<>") : op;
}

void Emitter::negative(const Expr &operand, std::string &o)
{
    o += "(-";
    asNumber(operand, o);
    o += ')';
}

void Emitter::orderedNumbers(const Expr &l, std::string_view op, const Expr &r, std::string &o)
{
    o += '(';
    expr(l, o);
    o += ' ';
    o += op;
    o += ' ';
    expr(r, o);
    o += ')';
}

namespace {

// A bind compared with a number column: each engine types the bind by the column (SQLite's
// affinity, PostgreSQL's parameter type), so the column's index still finds the row.
bool bindBesideColumn(const Expr &number, const Expr &other)
{
    return isBind(other) && number.kind == Expr::Kind::Name;
}

} // namespace

void Emitter::compare(const Expr &l, std::string_view written, const Expr &r, std::string &o)
{
    const std::string_view op = comparisonOperator(written);
    if (op != "=" && op != "<>" && ordersNumbersItself(l, r))
        return orderedNumbers(l, op, r, o);
    o += '(';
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
    } else if (l.type == Type::Number && mayBeText(r) && !bindBesideColumn(l, r)) {
        expr(l, o);
        o += ' ';
        o += op;
        o += ' ';
        asNumber(r, o);
    } else if (r.type == Type::Number && mayBeText(l) && !bindBesideColumn(r, l)) {
        asNumber(l, o);
        o += ' ';
        o += op;
        o += ' ';
        expr(r, o);
    } else if (l.padded && r.padded && (op == "=" || op == "<>")) {
        paddedEquality(l, r, o);
        o += ' ';
        o += op;
        o += ' ';
        paddedEquality(r, l, o);
    } else if (l.padded && r.padded) {
        blankPadded(l, o);
        o += binaryOrdering(op);
        o += ' ';
        o += op;
        o += ' ';
        blankPadded(r, o);
    } else if ((l.padded && isBind(r)) || (r.padded && isBind(l))) {
        // a text bind is VARCHAR2: no engine may take it as CHAR
        l.padded ? expr(l, o) : asText(l, o);
        o += ' ';
        o += op;
        o += ' ';
        r.padded ? expr(r, o) : asText(r, o);
    } else {
        const bool text = l.type == Type::Text || r.type == Type::Text || isTextLiteral(l) || isTextLiteral(r);
        if (text && !binaryOrdering(op).empty())
            o += '(';
        expr(l, o);
        if (text && !binaryOrdering(op).empty()) {
            o += ')';
            o += binaryOrdering(op);
        }
        o += ' ';
        o += op;
        o += ' ';
        expr(r, o);
    }
    o += ')';
}

// Text ordered by a comparison compares code points (NLS_COMP BINARY); = and <> need
// nothing, equal text being equal bytes under every collation the engines use.
std::string_view Emitter::binaryOrdering(std::string_view op)
{
    return op == "=" || op == "<>" ? std::string_view() : binaryText();
}

// + - || left to right: runs of || are one ora_concat call; + and - read text as
// numbers and keep a date moved by a number a date.
void Emitter::caseExpr(const Expr &e, std::string &o)
{
    o += "(CASE";
    size_t i = 0;
    const Expr *subject = nullptr;
    // args holds the subject if there is one, then WHEN and THEN in pairs, then the ELSE value if
    // there is one.
    if (e.caseSubject) {
        subject = e.args[0].get();
        o += ' ';
        expr(*subject, o);
        i = 1;
    }
    // CASE x WHEN 1 THEN 'a' ELSE 'b' has four args, so pairs run from 1 up to 3 and the last is
    // left for ELSE.
    const size_t pairsEnd = e.args.size() - (e.caseElse ? 1 : 0);
    for (; i < pairsEnd; i += 2) {
        o += " WHEN ";
        // Without a subject, each WHEN is a condition of its own and needs no conversion here.
        if (subject && subject->type == Type::Date)
            asDate(*e.args[i], o);
        else
            expr(*e.args[i], o);
        o += " THEN ";
        expr(*e.args[i + 1], o);
    }
    // With no ELSE written, SQL yields NULL when nothing matches, so nothing is added.
    if (e.caseElse) {
        o += " ELSE ";
        expr(*e.args.back(), o);
    }
    o += " END)";
}

} // namespace korax::server::dialect
