// The reader's frame: one statement (a block is read by parse_block.cpp), SET ROLE; the
// token cursor and its errors.
#include "parse.h"

namespace korax::server::dialect {

using namespace ast;

std::string Binds::nameOf(std::string_view bindToken)
{
    std::string name(bindToken.substr(1));
    if (name.size() >= 2 && name.front() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

size_t Binds::add(std::string_view bindToken)
{
    std::string name = nameOf(bindToken);
    const auto [it, added] = m_index.try_emplace(toUpperAscii(name), names.size());
    if (added) {
        if (names.size() == maxBinds) {
            m_index.erase(it);
            throw oraError(Ora::InvalidBindName, {});
        }
        names.push_back(std::move(name));
    }
    return it->second;
}

Parser::Parser(const std::vector<Token> &tokens, Binds &binds) : m_tokens(tokens), m_binds(binds) {}

const Token &Parser::peek(size_t k) const
{
    const size_t i = m_pos + k;
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

const Token &Parser::next()
{
    const Token &t = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

bool Parser::acceptWord(std::string_view w)
{
    if (!peek().isWord(w))
        return false;
    next();
    return true;
}

bool Parser::accept(std::string_view op)
{
    if (!peek().is(op))
        return false;
    next();
    return true;
}

void Parser::expectWord(std::string_view w, Ora code)
{
    if (!acceptWord(w))
        fail(code);
}

void Parser::expect(std::string_view op, Ora code)
{
    if (!accept(op))
        fail(code);
}

Parser::Nesting::Nesting(Parser &p) : m_parser(p)
{
    if (++m_parser.m_depth > maxNestingDepth) {
        --m_parser.m_depth;
        m_parser.raise(Ora::Unimplemented, {"statement nested too deeply: more than " + std::to_string(maxNestingDepth)
                                           + " levels of parentheses, subqueries, CASE, NOT or signs"});
    }
}

void Parser::fail(Ora code, std::initializer_list<std::string_view> details) const
{
    failAt(peek().offset, code, details);
}

void Parser::failAt(size_t offset, Ora code, std::initializer_list<std::string_view> details) const
{
    // Running out of text where something was expected reads as a missing expression.
    if (atEnd() && code != Ora::NotProperlyEnded && code != Ora::MissingRightParenthesis)
        throw oraErrorAt(offset, Ora::MissingExpression);
    throw oraErrorAt(offset, code, details);
}

void Parser::raise(Ora code, std::initializer_list<std::string_view> details) const
{
    throw oraErrorAt(peek().offset, code, details);
}

bool Parser::isReservedAfterItem(const Token &t)
{
    static constexpr std::string_view words[] = {
        "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT",
        "START", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "ON", "USING", "FOR",
        "INTO", "SET", "VALUES", "SELECT", "WITH", "AND", "OR", "NOT", "IS", "IN", "LIKE", "BETWEEN",
        "THEN", "ELSE", "END", "WHEN", "AS", "ASC", "DESC", "NULLS", "OUTER", "LIMIT", "FETCH", "OFFSET",
        "RETURNING", "LOG"};
    if (t.kind != Token::Kind::Identifier)
        return false;
    for (std::string_view w : words)
        if (t.isWord(w))
            return true;
    return false;
}

namespace {

bool startsDml(const Token &t) { return t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE"); }

void readStatement(Parser &p, Statement &s)
{
    const Token &first = p.peek();
    if (first.isWord("BEGIN") || first.isWord("DECLARE")) {
        s.kind = Statement::Kind::Block;
        p.block(s);
        return;
    }
    if (first.isWord("CALL")) {
        s.kind = Statement::Kind::Block;
        p.callStatement(s);
        return;
    }
    if (first.isWord("SET")) {
        s.kind = Statement::Kind::SetRole;
        p.setRole(s);
    } else if (first.isWord("SELECT") || first.isWord("WITH") || first.is("(")) {
        s.kind = Statement::Kind::Query;
        s.query = p.query();
    } else if (startsDml(first)) {
        s.kind = Statement::Kind::Dml;
        s.dml = p.dml();
    } else {
        p.fail(Ora::InvalidSqlStatement);
    }
    if (!p.atEnd())
        p.fail(Ora::NotProperlyEnded);
}

} // namespace

std::unique_ptr<RoutineCall> Parser::routineCall()
{
    auto call = std::make_unique<RoutineCall>();
    do {
        const Token &t = next();
        if (!isName(t))
            plsFail(t.offset, "PLS-00103: Encountered an unexpected symbol");
        call->routine.push_back(ident(t));
    } while (accept("."));
    if (accept("(")) {
        if (!peek().is(")")) {
            do {
                if (peek().kind == Token::Kind::Identifier && peek(1).is("=>")) {
                    next();
                    next();
                }
                call->args.push_back(expression());
            } while (accept(","));
        }
        expect(")", Ora::MissingRightParenthesis);
    }
    return call;
}

// SET ROLE <role> [IDENTIFIED BY <password>]
void Parser::setRole(Statement &s)
{
    next();  // SET
    expectWord("ROLE", Ora::InvalidSqlStatement);
    const Token &role = next();
    if (!isName(role))
        failAt(role.offset, Ora::RoleDoesNotExist, {std::string(role.text)});
    s.role = ident(role).oracle();
    if (acceptWord("IDENTIFIED")) {
        expectWord("BY", Ora::MissingBy);
        const Token &pw = next();
        if (pw.kind == Token::Kind::End)
            throw oraErrorAt(pw.offset, Ora::InvalidPassword);
        s.rolePassword = pw.kind == Token::Kind::QuotedIdentifier || pw.kind == Token::Kind::String ? pw.unquoted()
                                                                                                   : std::string(pw.text);
    }
}

std::unique_ptr<Dml> Parser::dml()
{
    if (peek().isWord("INSERT"))
        return insert();
    if (peek().isWord("UPDATE"))
        return update();
    return remove();
}

Statement parseStatement(std::string_view sql)
{
    const std::vector<Token> tokens = tokenize(sql);
    if (tokens.front().kind == Token::Kind::End)
        throw oraErrorAt(0, Ora::InvalidSqlStatement);
    const Token &first = tokens.front();
    // A ';' ends a statement in SQL*Plus, never in the statement sent.
    if (!first.isWord("BEGIN") && !first.isWord("DECLARE") && !first.isWord("CALL") && tokens.size() >= 2 && tokens[tokens.size() - 2].is(";"))
        throw oraErrorAt(tokens[tokens.size() - 2].offset, Ora::InvalidCharacter);
    Statement s;
    Binds binds;
    Parser p(tokens, binds);
    p.setText(sql);
    s.text = sql;
    readStatement(p, s);
    s.bindNames = std::move(binds.names);
    return s;
}

} // namespace korax::server::dialect
