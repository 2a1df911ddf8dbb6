#include "parser.h"

#include "ora_errors.h"

#include <algorithm>

namespace korax::server::dialect {

namespace {

bool startsQuery(const Token &t) { return t.isWord("SELECT") || t.isWord("WITH"); }

Expr make(std::string sql, Type type)
{
    Expr e;
    e.sql = std::move(sql);
    e.type = type;
    return e;
}

Expr makeCondition(std::string sql)
{
    Expr e = make(std::move(sql), Type::Number);
    e.condition = true;
    return e;
}

// Text meets a number: Oracle reads the whole text as a number or raises ORA-01722.
bool mayBeText(const Expr &e) { return e.textLiteral || e.bind || e.type == Type::Text; }

std::string asNumber(const Expr &e)
{
    return mayBeText(e) ? "ora_number(" + e.sql + ")" : e.sql;
}

// DATE when a date is involved in + / -; date - date is a number.
Type arithmeticType(const Expr &l, std::string_view op, const Expr &r)
{
    if (op == "-" && l.type == Type::Date && r.type == Type::Date)
        return Type::Number;
    if (l.type == Type::Date || (op == "+" && r.type == Type::Date))
        return Type::Date;
    return Type::Number;
}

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

std::string quoteIdentifier(std::string_view name)
{
    std::string s = "\"";
    for (char c : name) {
        s += c;
        if (c == '"')
            s += '"';
    }
    return s + "\"";
}

std::string textLiteral(std::string_view text)
{
    std::string s = "'";
    for (char c : text) {
        s += c;
        if (c == '\'')
            s += '\'';
    }
    return s + "'";
}

std::string oracleName(const Token &t)
{
    return t.kind == Token::Kind::QuotedIdentifier ? t.unquoted() : toUpperAscii(t.text);
}

std::string asText(const Expr &e)
{
    return e.type == Type::Date ? "ora_date_text(" + e.sql + ")" : e.sql;
}

std::string asDate(const Expr &e)
{
    if (e.textLiteral || e.bind || e.type == Type::Text)
        return "ora_to_date_nls(" + e.sql + ")";
    return e.sql;
}

// "a OR b OR c OR d" as ((a OR b) OR (c OR d)).
std::string balancedChain(const std::vector<std::string> &terms, size_t from, size_t to, std::string_view op)
{
    if (to - from == 1)
        return terms[from];
    const size_t mid = from + (to - from) / 2;
    return "(" + balancedChain(terms, from, mid, op) + std::string(op) + balancedChain(terms, mid, to, op) + ")";
}

std::string lowerDotted(const std::vector<const Token *> &parts)
{
    std::string s;
    for (const Token *t : parts) {
        if (!s.empty())
            s += '.';
        s += t->kind == Token::Kind::QuotedIdentifier ? toLowerAscii(t->unquoted()) : toLowerAscii(t->text);
    }
    return s;
}

const Expr &requireCondition(const Expr &e)
{
    if (!e.condition)
        throw oraError(Ora::InvalidRelationalOperator);
    return e;
}

Expr Parser::expression(const Scope &scope) { return orExpr(scope); }

Expr Parser::orExpr(const Scope &s)
{
    Expr first = andExpr(s);
    if (!peek().isWord("OR"))
        return first;
    std::vector<std::string> terms{requireCondition(first).sql};
    while (acceptWord("OR"))
        terms.push_back(requireCondition(andExpr(s)).sql);
    return makeCondition(balancedChain(terms, 0, terms.size(), " OR "));
}

Expr Parser::andExpr(const Scope &s)
{
    Expr first = notExpr(s);
    if (!peek().isWord("AND"))
        return first;
    std::vector<std::string> terms{requireCondition(first).sql};
    while (acceptWord("AND"))
        terms.push_back(requireCondition(notExpr(s)).sql);
    return makeCondition(balancedChain(terms, 0, terms.size(), " AND "));
}

Expr Parser::notExpr(const Scope &s)
{
    const Nesting level(*this);
    if (acceptWord("NOT")) {
        Expr e = notExpr(s);
        return makeCondition("(NOT " + requireCondition(e).sql + ")");
    }
    return comparison(s);
}

Expr Parser::comparison(const Scope &s)
{
    Expr l = additive(s);
    static constexpr std::string_view ops[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    for (std::string_view op : ops) {
        if (peek().is(op)) {
            next();
            Expr r = additive(s);
            std::string ls = l.sql, rs = r.sql;
            if (l.type == Type::Date && r.type != Type::Date)
                rs = asDate(r);
            else if (r.type == Type::Date && l.type != Type::Date)
                ls = asDate(l);
            else if (l.type == Type::Number && mayBeText(r))
                rs = asNumber(r);
            else if (r.type == Type::Number && mayBeText(l))
                ls = asNumber(l);
            else if (l.textLiteral && r.textLiteral) {
                // two literals compare blank-padded, as CHAR values
                ls = "rtrim(" + ls + ", ' ')";
                rs = "rtrim(" + rs + ", ' ')";
            }
            const std::string_view sqlOp = (op == "!=" || op == "^=") ? std::string_view("<>") : op;
            return makeCondition("(" + ls + " " + std::string(sqlOp) + " " + rs + ")");
        }
    }
    const bool negated = peek().isWord("NOT")
        && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"));
    if (negated)
        next();
    const std::string notText = negated ? "NOT " : "";
    if (acceptWord("LIKE")) {
        Expr pattern = additive(s);
        std::string sql = "(" + asText(l) + " " + notText + "LIKE " + asText(pattern);
        if (acceptWord("ESCAPE"))
            sql += " ESCAPE " + additive(s).sql;
        return makeCondition(sql + ")");
    }
    if (acceptWord("BETWEEN")) {
        Expr lo = additive(s);
        expectWord("AND", Ora::MissingKeyword);
        Expr hi = additive(s);
        const bool date = l.type == Type::Date;
        return makeCondition("(" + l.sql + " " + notText + "BETWEEN " + (date ? asDate(lo) : lo.sql) + " AND "
                             + (date ? asDate(hi) : hi.sql) + ")");
    }
    if (acceptWord("IN")) {
        expect("(", Ora::MissingLeftParenthesis);
        std::string sql = "(" + l.sql + " " + notText + "IN (";
        if (startsQuery(peek())) {
            std::vector<Column> cols;
            bool known = false;
            sql += query(&s, cols, known);
        } else {
            do {
                Expr item = additive(s);
                if (sql.back() != '(')
                    sql += ", ";
                sql += l.type == Type::Date ? asDate(item) : item.sql;
            } while (accept(","));
        }
        expect(")", Ora::MissingRightParenthesis);
        return makeCondition(sql + "))");
    }
    if (negated)
        fail(Ora::MissingKeyword);
    if (acceptWord("IS")) {
        const bool isNot = acceptWord("NOT");
        expectWord("NULL", Ora::MissingNullKeyword);
        return makeCondition("(" + l.sql + (isNot ? " IS NOT NULL)" : " IS NULL)"));
    }
    return l;
}

Expr Parser::additive(const Scope &s)
{
    Expr l = multiplicative(s);
    int dateSteps = 0;
    std::vector<std::string> chain;  // pending || operands, as text
    for (;;) {
        if (accept("||")) {
            if (chain.empty())
                chain.push_back(asText(l));
            chain.push_back(asText(multiplicative(s)));
            continue;
        }
        if (!chain.empty()) {
            l = make(concatSql(chain), Type::Text);
            chain.clear();
        }
        if (peek().is("+") || peek().is("-")) {
            const std::string op(next().text);
            Expr r = multiplicative(s);
            const Type type = arithmeticType(l, op, r);
            // Left to right as SQLite reads it: no parentheses per operand, which a
            // long chain would pile up past SQLite's parser stack.
            // The left side grows in place: a long chain stays linear to write.
            std::string sql = l.type == Type::Date || !mayBeText(l) ? std::move(l.sql) : asNumber(l);
            sql += ' ';
            sql += op;
            sql += ' ';
            sql += r.type == Type::Date ? r.sql : asNumber(r);
            // A date moved by a number must stay a date.
            if (type == Type::Date && ++dateSteps > maxNestingDepth)
                fail(Ora::Unimplemented, {"statement nested too deeply: more than " + std::to_string(maxNestingDepth)
                                          + " date steps in a row"});
            l = make(type == Type::Date ? "ora_date_value(" + sql + ")" : std::move(sql), type);
            continue;
        }
        return l;
    }
}

Expr Parser::multiplicative(const Scope &s)
{
    Expr l = unary(s);
    int divisions = 0;
    while (peek().is("*") || peek().is("/")) {
        const std::string op(next().text);
        Expr r = unary(s);
        // Oracle divides exactly and refuses a zero divisor (ORA-01476).
        if (op == "/") {
            // each division nests one call deeper, as a parenthesis would
            if (++divisions > maxNestingDepth)
                fail(Ora::Unimplemented, {"statement nested too deeply: more than " + std::to_string(maxNestingDepth)
                                          + " divisions in a row"});
            l = make("ora_divide(" + asNumber(l) + ", " + asNumber(r) + ")", Type::Number);
        } else {
            std::string sql = mayBeText(l) ? asNumber(l) : std::move(l.sql);
            sql += " * ";
            sql += asNumber(r);
            l = make(std::move(sql), Type::Number);
        }
    }
    return l;
}

Expr Parser::unary(const Scope &s)
{
    if (peek().is("-") || peek().is("+")) {
        const Nesting level(*this);
        const std::string op(next().text);
        Expr e = unary(s);
        return make("(" + op + asNumber(e) + ")", e.type == Type::Date ? Type::Date : Type::Number);
    }
    if (acceptWord("PRIOR"))
        fail(Ora::InvalidSqlStatement);
    return primary(s);
}

Expr Parser::primary(const Scope &s)
{
    const Token &t = peek();
    switch (t.kind) {
    case Token::Kind::Number: {
        next();
        Expr e = make(std::string(t.text), Type::Number);
        e.constant = true;
        return e;
    }
    case Token::Kind::String: {
        next();
        Expr e;
        e.constant = true;
        const std::string text = t.unquoted();
        if (text.empty()) {
            e.sql = "NULL";
            e.nullLiteral = true;
        } else {
            e.sql = textLiteral(text);
            e.textLiteral = true;
            e.type = Type::Text;
        }
        return e;
    }
    case Token::Kind::Bind: {
        next();
        Expr e;
        e.sql = m_binds.placeholder(t.text);
        e.bind = true;
        return e;
    }
    case Token::Kind::Identifier:
    case Token::Kind::QuotedIdentifier:
        return identifierExpr(s);
    case Token::Kind::Operator:
        if (t.is("(")) {
            next();
            if (startsQuery(peek())) {
                --m_pos;
                return subquery(s, true);
            }
            Expr e = expression(s);
            if (!accept(",")) {
                expect(")", Ora::MissingRightParenthesis);
                e.sql = "(" + e.sql + ")";
                e.columnName.clear();
                return e;
            }
            std::string list = "(" + e.sql;
            do
                list += ", " + expression(s).sql;
            while (accept(","));
            expect(")", Ora::MissingRightParenthesis);
            return make(list + ")", Type::Unknown);
        }
        break;
    case Token::Kind::End:
        break;
    }
    fail(Ora::MissingExpression);
}

Expr Parser::subquery(const Scope &s, bool scalar)
{
    expect("(", Ora::MissingLeftParenthesis);
    std::vector<Column> cols;
    bool known = false;
    const std::string sql = query(&s, cols, known);
    expect(")", Ora::MissingRightParenthesis);
    const Type type = !cols.empty() && cols.front().isDate ? Type::Date : Type::Unknown;
    if (!scalar || !known || cols.size() != 1)
        return make("(" + sql + ")", type);
    // SQLite would take the first row: a second one is Oracle's error.
    const std::string column = quoteIdentifier(cols.front().name);
    return make("(SELECT ora_single_row(count(*), max(" + column + ")) FROM (SELECT " + column + " FROM (" + sql
                    + ") LIMIT 2))",
                type);
}

Expr Parser::caseExpr(const Scope &s)
{
    std::string sql = "(CASE";
    Type type = Type::Unknown;
    bool searched = true;
    Expr subject;
    if (!peek().isWord("WHEN")) {
        subject = expression(s);
        sql += " " + subject.sql;
        searched = false;
    }
    while (acceptWord("WHEN")) {
        Expr w = expression(s);
        if (searched)
            requireCondition(w);
        sql += " WHEN " + (!searched && subject.type == Type::Date ? asDate(w) : w.sql);
        expectWord("THEN", Ora::MissingKeyword);
        Expr r = expression(s);
        if (type == Type::Unknown && !r.nullLiteral)
            type = r.type;
        sql += " THEN " + r.sql;
    }
    if (acceptWord("ELSE")) {
        Expr r = expression(s);
        if (type == Type::Unknown && !r.nullLiteral)
            type = r.type;
        sql += " ELSE " + r.sql;
    }
    expectWord("END", Ora::MissingKeyword);
    return make(sql + " END)", type);
}

Expr Parser::identifierExpr(const Scope &s)
{
    const Token &first = peek();
    if (first.kind == Token::Kind::Identifier) {
        static constexpr std::string_view reserved[] = {
            "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT", "SELECT", "AND", "OR",
            "THEN", "ELSE", "END", "WHEN", "BY", "ON", "AS", "IN", "IS", "LIKE", "BETWEEN", "INTO", "VALUES", "SET"};
        for (std::string_view w : reserved)
            if (first.isWord(w))
                fail(Ora::MissingExpression);
        if (first.isWord("NULL")) {
            next();
            Expr e = make("NULL", Type::Unknown);
            e.nullLiteral = true;
            e.constant = true;
            return e;
        }
        if (first.isWord("CASE")) {
            next();
            return caseExpr(s);
        }
        if (first.isWord("EXISTS") && peek(1).is("(")) {
            next();
            Expr e = subquery(s, false);
            return makeCondition("(EXISTS " + e.sql + ")");
        }
        if (first.isWord("DATE") && peek(1).kind == Token::Kind::String) {
            next();
            const Token &lit = next();
            return make("ora_to_date(" + textLiteral(lit.unquoted()) + ", 'YYYY-MM-DD')", Type::Date);
        }
        if (!peek(1).is(".") && !peek(1).is("(")) {
            if (first.isWord("SYSDATE") || first.isWord("CURRENT_DATE") || first.isWord("SYSTIMESTAMP")) {
                next();
                return make("ora_sysdate()", Type::Date);
            }
            if (first.isWord("ROWNUM")) {
                next();
                return make("row_number() OVER ()", Type::Number);
            }
            if (first.isWord("USER")) {
                next();
                return make("ora_user()", Type::Text);
            }
        }
    }
    std::vector<const Token *> parts;
    parts.push_back(&next());
    while (peek().is(".") && (peek(1).kind == Token::Kind::Identifier || peek(1).kind == Token::Kind::QuotedIdentifier)) {
        next();
        parts.push_back(&next());
    }
    if (peek().is("("))
        return functionCall(s, parts);
    if (parts.size() >= 2 && m_catalogue.isRoutine && m_catalogue.isRoutine(lowerDotted(parts)))
        return make(mangledRoutineName(lowerDotted(parts)) + "()", Type::Unknown);
    Expr e;
    for (const Token *p : parts) {
        if (!e.sql.empty())
            e.sql += '.';
        e.sql += p->text;
    }
    Column c;
    std::string ownSource;
    if (resolveColumn(s, parts, c, &ownSource)) {
        if (!ownSource.empty() && !m_usage.empty())
            m_usage.back().columns.push_back(toUpperAscii(ownSource) + "." + toUpperAscii(c.name));
        e.type = c.isDate ? Type::Date : Type::Unknown;
        // A quoted name is the name exactly as written.
        if (parts.back()->kind == Token::Kind::QuotedIdentifier && c.name != parts.back()->unquoted())
            throw oraError(Ora::InvalidIdentifier, {"\"" + parts.back()->unquoted() + "\""});
    }
    e.columnName = oracleName(*parts.back());
    return e;
}

bool Parser::resolveColumn(const Scope &s, const std::vector<const Token *> &parts, Column &out,
                           std::string *ownSource) const
{
    const std::string col = parts.back()->kind == Token::Kind::QuotedIdentifier ? parts.back()->unquoted()
                                                                                 : std::string(parts.back()->text);
    const std::string qualifier = parts.size() >= 2
        ? (parts[parts.size() - 2]->kind == Token::Kind::QuotedIdentifier ? parts[parts.size() - 2]->unquoted()
                                                                           : std::string(parts[parts.size() - 2]->text))
        : std::string();
    for (const Scope *scope = &s; scope; scope = scope->parent) {
        for (const Source &src : scope->sources) {
            if (!qualifier.empty() && !equalsIgnoreCase(src.alias, qualifier))
                continue;
            for (const Column &c : src.columns)
                if (equalsIgnoreCase(c.name, col)) {
                    out = c;
                    if (ownSource && scope == &s)
                        *ownSource = src.alias.empty() ? "?" : src.alias;
                    return true;
                }
            if (!qualifier.empty())
                return false;
        }
    }
    return false;
}

Expr Parser::functionCall(const Scope &s, const std::vector<const Token *> &nameParts)
{
    expect("(", Ora::MissingLeftParenthesis);
    std::vector<Expr> args;
    bool distinct = false;
    bool star = false;
    // An aggregate's own columns are not the row's; unless OVER makes it analytic.
    static constexpr std::string_view aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    bool aggregate = false;
    if (nameParts.size() == 1 && nameParts[0]->kind == Token::Kind::Identifier)
        for (std::string_view a : aggregates)
            aggregate = aggregate || nameParts[0]->isWord(a);
    m_usage.emplace_back();
    if (peek().is("*") && peek(1).is(")")) {
        next();
        star = true;
    } else if (!peek().is(")")) {
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            distinct = true;
        else
            acceptWord("ALL");
        do {
            // named notation (name => value) keeps the value only
            if ((peek().kind == Token::Kind::Identifier) && peek(1).is("=>")) {
                next();
                next();
            }
            args.push_back(expression(s));
        } while (accept(","));
    }
    expect(")", Ora::MissingRightParenthesis);
    Usage inner = std::move(m_usage.back());
    m_usage.pop_back();
    if (!m_usage.empty()) {
        Usage &outer = m_usage.back();
        if (aggregate && !peek().isWord("OVER")) {
            outer.aggregate = true;
        } else {
            outer.aggregate = outer.aggregate || inner.aggregate;
            outer.columns.insert(outer.columns.end(), inner.columns.begin(), inner.columns.end());
        }
    }
    Expr e;
    if (nameParts.size() >= 2) {
        e = make(routineSql(nameParts, args), Type::Unknown);
    } else if (star) {
        e = make(std::string(nameParts[0]->text) + "(*)", Type::Number);
    } else {
        e = builtin(toUpperAscii(nameParts[0]->text), args, std::string(nameParts[0]->text), distinct);
    }
    if (peek().isWord("OVER"))
        e.sql += " " + overClause();
    return e;
}

std::string Parser::routineSql(const std::vector<const Token *> &parts, const std::vector<Expr> &args)
{
    std::string sql = mangledRoutineName(lowerDotted(parts)) + "(";
    for (size_t i = 0; i < args.size(); ++i)
        sql += (i ? ", " : "") + args[i].sql;
    return sql + ")";
}

std::string Parser::overClause()
{
    next();  // OVER
    expect("(", Ora::MissingLeftParenthesis);
    std::string sql = "OVER (";
    int depth = 1;
    while (!atEnd()) {
        const Token &t = next();
        if (t.is("("))
            ++depth;
        else if (t.is(")") && --depth == 0)
            break;
        if (t.kind == Token::Kind::Bind)
            sql += m_binds.placeholder(t.text) + " ";
        else
            sql += std::string(t.text) + " ";
    }
    if (depth != 0)
        fail(Ora::MissingRightParenthesis);
    return sql + ")";
}

} // namespace korax::server::dialect
