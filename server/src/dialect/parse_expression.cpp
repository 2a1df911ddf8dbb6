// Reading expressions and conditions, by precedence: OR, AND, NOT, comparisons,
// + - ||, * /, signs, primaries.
#include "parse.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

bool startsQuery(const Token &t) { return t.isWord("SELECT") || t.isWord("WITH"); }

ExprPtr node(Expr::Kind kind, size_t offset) { return std::make_unique<Expr>(kind, offset); }

} // namespace

ExprPtr Parser::expression() { return orExpr(); }

ExprPtr Parser::condition() { return requireCondition(expression()); }

ExprPtr Parser::requireCondition(ExprPtr e) const
{
    if (!isCondition(*e))
        raise(Ora::InvalidRelationalOperator);
    return e;
}

ExprPtr Parser::orExpr()
{
    ExprPtr first = andExpr();
    if (!peek().isWord("OR"))
        return first;
    ExprPtr e = node(Expr::Kind::Or, first->offset);
    e->args.push_back(requireCondition(std::move(first)));
    while (acceptWord("OR"))
        e->args.push_back(requireCondition(andExpr()));
    return e;
}

ExprPtr Parser::andExpr()
{
    ExprPtr first = notExpr();
    if (!peek().isWord("AND"))
        return first;
    ExprPtr e = node(Expr::Kind::And, first->offset);
    e->args.push_back(requireCondition(std::move(first)));
    while (acceptWord("AND"))
        e->args.push_back(requireCondition(notExpr()));
    return e;
}

ExprPtr Parser::notExpr()
{
    const Nesting level(*this);
    const size_t at = peek().offset;
    if (acceptWord("NOT")) {
        ExprPtr e = node(Expr::Kind::Not, at);
        e->args.push_back(requireCondition(notExpr()));
        return e;
    }
    return comparison();
}

ExprPtr Parser::comparison()
{
    ExprPtr l = additive();
    static constexpr std::string_view ops[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    for (std::string_view op : ops) {
        if (peek().is(op)) {
            const size_t at = next().offset;
            if ((peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL")) && peek(1).is("("))
                return quantified(std::move(l), op, at);
            ExprPtr e = node(Expr::Kind::Compare, at);
            e->text = op;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            return e;
        }
    }
    const bool negated = peek().isWord("NOT")
        && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"));
    if (negated)
        next();
    const size_t at = peek().offset;
    auto withLeft = [&](Expr::Kind kind) {
        ExprPtr e = node(kind, at);
        e->negated = negated;
        e->args.push_back(std::move(l));
        return e;
    };
    if (acceptWord("LIKE")) {
        ExprPtr e = withLeft(Expr::Kind::Like);
        e->args.push_back(additive());
        if (acceptWord("ESCAPE"))
            e->args.push_back(additive());
        return e;
    }
    if (acceptWord("BETWEEN")) {
        ExprPtr e = withLeft(Expr::Kind::Between);
        e->args.push_back(additive());
        expectWord("AND", Ora::MissingKeyword);
        e->args.push_back(additive());
        return e;
    }
    if (acceptWord("IN")) {
        expect("(", Ora::MissingLeftParenthesis);
        ExprPtr e;
        if (startsQuery(peek())) {
            e = withLeft(Expr::Kind::InQuery);
            e->query = query();
        } else {
            e = withLeft(Expr::Kind::InList);
            do
                e->args.push_back(additive());
            while (accept(","));
        }
        expect(")", Ora::MissingRightParenthesis);
        return e;
    }
    if (negated)
        fail(Ora::MissingKeyword);
    if (acceptWord("IS")) {
        ExprPtr e = withLeft(Expr::Kind::IsNull);
        e->negated = acceptWord("NOT");
        expectWord("NULL", Ora::MissingNullKeyword);
        return e;
    }
    return l;
}

// left op ANY | SOME | ALL (values or a query)
ExprPtr Parser::quantified(ExprPtr left, std::string_view op, size_t offset)
{
    ExprPtr e = node(Expr::Kind::Quantified, offset);
    e->text = op;
    e->all = next().isWord("ALL");
    next();  // (
    e->args.push_back(std::move(left));
    if (startsQuery(peek())) {
        e->query = query();
    } else {
        do
            e->args.push_back(additive());
        while (accept(","));
    }
    expect(")", Ora::MissingRightParenthesis);
    return e;
}

ExprPtr Parser::additive()
{
    ExprPtr first = multiplicative();
    if (!peek().is("||") && !peek().is("+") && !peek().is("-"))
        return first;
    ExprPtr e = node(Expr::Kind::Chain, first->offset);
    e->args.push_back(std::move(first));
    size_t terms = 1;  // of + and -: a run of || is one concatenation
    while (peek().is("||") || peek().is("+") || peek().is("-")) {
        if (!peek().is("||") && ++terms > maxChainTerms)
            raise(Ora::Unimplemented, {"statement nested too deeply: more than " + std::to_string(maxChainTerms)
                                       + " terms of + and - in one expression"});
        e->ops.push_back(next().text);
        e->args.push_back(multiplicative());
    }
    return e;
}

ExprPtr Parser::multiplicative()
{
    ExprPtr first = unary();
    if (!peek().is("*") && !peek().is("/"))
        return first;
    ExprPtr e = node(Expr::Kind::Chain, first->offset);
    e->args.push_back(std::move(first));
    while (peek().is("*") || peek().is("/")) {
        if (e->args.size() >= maxChainTerms)
            raise(Ora::Unimplemented, {"statement nested too deeply: more than " + std::to_string(maxChainTerms)
                                       + " terms of * and / in one expression"});
        e->ops.push_back(next().text);
        e->args.push_back(unary());
    }
    return e;
}

ExprPtr Parser::unary()
{
    if (peek().is("-") || peek().is("+")) {
        const Nesting level(*this);
        const Token &op = next();
        ExprPtr e = node(Expr::Kind::Sign, op.offset);
        e->text = op.text;
        e->args.push_back(unary());
        return e;
    }
    if (peek().isWord("PRIOR"))
        fail(Ora::InvalidSqlStatement);
    return primary();
}

ExprPtr Parser::primary()
{
    const Token &t = peek();
    switch (t.kind) {
    case Token::Kind::Number: {
        next();
        ExprPtr e = node(Expr::Kind::Number, t.offset);
        e->text = t.text;
        return e;
    }
    case Token::Kind::String: {
        next();
        std::string text = t.unquoted();
        // '' is NULL
        ExprPtr e = node(text.empty() ? Expr::Kind::Null : Expr::Kind::String, t.offset);
        e->value = std::move(text);
        return e;
    }
    case Token::Kind::Bind: {
        next();
        ExprPtr e = node(Expr::Kind::Bind, t.offset);
        e->bind = m_binds.add(t.text);
        e->text = t.text;
        return e;
    }
    case Token::Kind::Identifier:
    case Token::Kind::QuotedIdentifier:
        return identifierExpr();
    case Token::Kind::Operator:
        if (t.is("(")) {
            next();
            if (startsQuery(peek())) {
                ExprPtr e = node(Expr::Kind::Subquery, t.offset);
                e->query = query();
                expect(")", Ora::MissingRightParenthesis);
                return e;
            }
            ExprPtr first = expression();
            if (!accept(",")) {
                expect(")", Ora::MissingRightParenthesis);
                ExprPtr e = node(Expr::Kind::Paren, t.offset);
                e->args.push_back(std::move(first));
                return e;
            }
            ExprPtr e = node(Expr::Kind::Tuple, t.offset);
            e->args.push_back(std::move(first));
            do
                e->args.push_back(expression());
            while (accept(","));
            expect(")", Ora::MissingRightParenthesis);
            return e;
        }
        break;
    case Token::Kind::End:
        break;
    }
    fail(Ora::MissingExpression);
}

ExprPtr Parser::identifierExpr()
{
    const Token &first = peek();
    size_t variable = 0;
    if (first.kind == Token::Kind::Identifier) {
        static constexpr std::string_view reserved[] = {
            "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT", "SELECT", "AND", "OR",
            "THEN", "ELSE", "END", "WHEN", "BY", "ON", "AS", "IN", "IS", "LIKE", "BETWEEN", "INTO", "VALUES", "SET"};
        for (std::string_view w : reserved)
            if (first.isWord(w))
                fail(Ora::MissingExpression);
        if (first.isWord("NULL")) {
            next();
            return node(Expr::Kind::Null, first.offset);
        }
        if (first.isWord("CASE")) {
            next();
            return caseExpr(first.offset);
        }
        if (first.isWord("EXISTS") && peek(1).is("(")) {
            next();
            next();
            ExprPtr e = node(Expr::Kind::Exists, first.offset);
            e->query = query();
            expect(")", Ora::MissingRightParenthesis);
            return e;
        }
        if (first.isWord("DATE") && peek(1).kind == Token::Kind::String) {
            next();
            ExprPtr e = node(Expr::Kind::DateLiteral, first.offset);
            e->value = next().unquoted();
            return e;
        }
        if (first.isWord("EXTRACT") && peek(1).is("(")) {
            next();
            next();
            if (peek().kind != Token::Kind::Identifier)
                fail(Ora::MissingKeyword);
            ExprPtr e = node(Expr::Kind::Extract, first.offset);
            e->text = next().text;
            expectWord("FROM", Ora::MissingKeyword);
            e->args.push_back(expression());
            expect(")", Ora::MissingRightParenthesis);
            return e;
        }
        if (first.isWord("TRIM") && peek(1).is("("))
            return trimCall();
        if (first.isWord("CAST") && peek(1).is("("))
            return castCall();
        // A variable outside SQL; in SQL a name the resolver reads as a column first.
        const Variable *v = !peek(1).is(".") && !peek(1).is("(") ? variableNamed(first) : nullptr;
        if (v && !m_inSql) {
            next();
            ExprPtr e = node(Expr::Kind::Bind, first.offset);
            e->bind = v->bind;
            e->text = first.text;
            return e;
        }
        variable = v ? v->bind + 1 : 0;
        if (!peek(1).is(".") && !peek(1).is("(")) {
            Expr::Kind k = Expr::Kind::Null;
            if (first.isWord("SYSDATE") || first.isWord("CURRENT_DATE") || first.isWord("SYSTIMESTAMP"))
                k = Expr::Kind::Sysdate;
            else if (first.isWord("ROWNUM"))
                k = Expr::Kind::Rownum;
            else if (first.isWord("USER"))
                k = Expr::Kind::User;
            if (k != Expr::Kind::Null) {
                next();
                return node(k, first.offset);
            }
        }
    }
    Path path;
    path.push_back(ident(next()));
    while (peek().is(".") && isName(peek(1))) {
        next();
        path.push_back(ident(next()));
    }
    if (peek().is("("))
        return functionCall(std::move(path), first.offset);
    if (++m_references > maxColumnReferences)
        raise(Ora::Unimplemented, {"statement too large: more than " + std::to_string(maxColumnReferences)
                                   + " references to columns"});
    ExprPtr e = node(Expr::Kind::Name, first.offset);
    e->path = std::move(path);
    e->variable = e->path.size() == 1 ? variable : 0;
    e->outerJoin = accept("(+)");
    return e;
}

ExprPtr Parser::functionCall(Path name, size_t offset)
{
    expect("(", Ora::MissingLeftParenthesis);
    ExprPtr e = node(Expr::Kind::Call, offset);
    e->path = std::move(name);
    if (peek().is("*") && peek(1).is(")")) {
        next();
        e->star = true;
    } else if (!peek().is(")")) {
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            e->distinct = true;
        else
            acceptWord("ALL");
        do {
            // named notation (name => value) keeps the value only
            if (peek().kind == Token::Kind::Identifier && peek(1).is("=>")) {
                next();
                next();
            }
            e->args.push_back(expression());
        } while (accept(","));
    }
    expect(")", Ora::MissingRightParenthesis);
    if (peek().isWord("OVER"))
        overClause(*e);
    return e;
}

// OVER ([PARTITION BY expr, ...] [ORDER BY ...])
void Parser::overClause(Expr &call)
{
    next();  // OVER
    call.over = true;
    expect("(", Ora::MissingLeftParenthesis);
    if (acceptWord("PARTITION")) {
        expectWord("BY", Ora::MissingBy);
        do
            call.partitionBy.push_back(expression());
        while (accept(","));
    }
    if (peek().isWord("ORDER"))
        orderBy(call.overOrderBy);
    expect(")", Ora::MissingRightParenthesis);
}

// TRIM([LEADING | TRAILING | BOTH] [character] FROM text) or TRIM(text): a call of
// TRIM with (text [, character]) and the side in its text.
ExprPtr Parser::trimCall()
{
    const Token &name = next();
    next();  // (
    ExprPtr e = node(Expr::Kind::Call, name.offset);
    e->path.push_back(ident(name));
    bool sideGiven = false;
    for (std::string_view side : {std::string_view("LEADING"), std::string_view("TRAILING"), std::string_view("BOTH")})
        if (!sideGiven && acceptWord(side)) {
            e->text = side;
            sideGiven = true;
        }
    if (sideGiven && acceptWord("FROM")) {
        e->args.push_back(expression());
    } else {
        ExprPtr first = expression();
        if (acceptWord("FROM")) {
            e->args.push_back(expression());
            e->args.push_back(std::move(first));
        } else if (sideGiven) {
            fail(Ora::MissingKeyword);
        } else {
            e->args.push_back(std::move(first));
        }
    }
    expect(")", Ora::MissingRightParenthesis);
    return e;
}

// CAST(value AS type): a call of CAST with (value [, length or precision [, scale]]) and
// the type in its text: NUMBER, VARCHAR2, CHAR or DATE.
ExprPtr Parser::castCall()
{
    const Token &name = next();
    next();  // (
    ExprPtr e = node(Expr::Kind::Call, name.offset);
    e->path.push_back(ident(name));
    e->args.push_back(expression());
    expectWord("AS", Ora::MissingKeyword);
    castType(*e);
    expect(")", Ora::MissingRightParenthesis);
    return e;
}

void Parser::castType(Expr &call)
{
    Expr *e = &call;
    const Token &type = peek();
    if (type.kind != Token::Kind::Identifier)
        fail(Ora::InvalidDatatype);
    next();
    auto size = [&] {
        const Token &t = peek();
        if (t.kind != Token::Kind::Number)
            fail(Ora::MissingRightParenthesis);
        next();
        ExprPtr n = node(Expr::Kind::Number, t.offset);
        n->text = t.text;
        e->args.push_back(std::move(n));
    };
    bool sized = false;
    if (type.isWord("NUMBER") || type.isWord("NUMERIC") || type.isWord("DECIMAL")) {
        e->text = "NUMBER";
        if (accept("(")) {
            sized = true;
            if (accept("*"))
                e->args.push_back(node(Expr::Kind::Null, type.offset));
            else
                size();
            if (accept(","))
                size();
        }
    } else if (type.isWord("INTEGER") || type.isWord("INT") || type.isWord("SMALLINT") || type.isWord("PLS_INTEGER")
               || type.isWord("BINARY_INTEGER")) {
        e->text = "NUMBER";
        if (type.isWord("PLS_INTEGER") || type.isWord("BINARY_INTEGER"))
            e->value = "PLS_INTEGER";
        ExprPtr p = node(Expr::Kind::Number, type.offset);
        p->text = "38";
        e->args.push_back(std::move(p));
    } else if (type.isWord("VARCHAR2") || type.isWord("VARCHAR") || type.isWord("NVARCHAR2")) {
        e->text = "VARCHAR2";
        expect("(", Ora::MissingLeftParenthesis);
        sized = true;
        size();
    } else if (type.isWord("CHAR") || type.isWord("NCHAR")) {
        e->text = "CHAR";
        if (accept("(")) {
            sized = true;
            size();
        }
    } else if (type.isWord("DATE")) {
        e->text = "DATE";
    } else {
        failAt(type.offset, Ora::InvalidDatatype);
    }
    if (sized) {
        if (e->text != "NUMBER" && !acceptWord("BYTE"))
            acceptWord("CHAR");
        expect(")", Ora::MissingRightParenthesis);
    }
}

ExprPtr Parser::caseExpr(size_t offset)
{
    ExprPtr e = node(Expr::Kind::Case, offset);
    if (!peek().isWord("WHEN")) {
        e->caseSubject = true;
        e->args.push_back(expression());
    }
    while (acceptWord("WHEN")) {
        e->args.push_back(e->caseSubject ? expression() : condition());
        expectWord("THEN", Ora::MissingKeyword);
        e->args.push_back(expression());
    }
    if (acceptWord("ELSE")) {
        e->caseElse = true;
        e->args.push_back(expression());
    }
    expectWord("END", Ora::MissingKeyword);
    return e;
}

} // namespace korax::server::dialect
