// Reading INSERT / UPDATE / DELETE (DELETE without FROM too).
#include "parse.h"

namespace korax::server::dialect {

using namespace ast;

std::unique_ptr<Dml> Parser::insert()
{
    auto d = std::make_unique<Dml>();
    d->kind = Dml::Kind::Insert;
    d->offset = peek().offset;
    expectWord("INSERT", Ora::InvalidSqlStatement);
    expectWord("INTO", Ora::MissingInto);
    d->table = tableName();
    if (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek()))
        d->alias = ident(next());  // nothing in an INSERT refers to it
    if (accept("(")) {
        do {
            if (!isName(peek()))
                fail(Ora::MissingSelect);
            d->columns.push_back(ident(next()));
        } while (accept(","));
        expect(")", Ora::MissingRightParenthesis);
    }
    if (acceptWord("VALUES")) {
        expect("(", Ora::MissingLeftParenthesis);
        do
            d->values.push_back(expression());
        while (accept(","));
        expect(")", Ora::MissingRightParenthesis);
        return d;
    }
    if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().is("(")) {
        d->query = query();
        return d;
    }
    fail(Ora::MissingValues);
}

std::unique_ptr<Dml> Parser::update()
{
    auto d = std::make_unique<Dml>();
    d->kind = Dml::Kind::Update;
    d->offset = peek().offset;
    expectWord("UPDATE", Ora::InvalidSqlStatement);
    d->table = tableName();
    if (!peek().isWord("SET") && isName(peek()))
        d->alias = ident(next());
    expectWord("SET", Ora::MissingSet);
    do {
        Assignment a;
        do {
            const Token &c = next();
            if (!isName(c))
                failAt(c.offset, Ora::InvalidIdentifier, {"\"" + toUpperAscii(c.text) + "\""});
            a.column.push_back(ident(c));
        } while (accept("."));
        expect("=", Ora::MissingEqualSign);
        a.value = expression();
        d->set.push_back(std::move(a));
    } while (accept(","));
    if (acceptWord("WHERE"))
        d->where = condition();
    return d;
}

std::unique_ptr<Dml> Parser::remove()
{
    auto d = std::make_unique<Dml>();
    d->kind = Dml::Kind::Delete;
    d->offset = peek().offset;
    expectWord("DELETE", Ora::InvalidSqlStatement);
    acceptWord("FROM");
    d->table = tableName();
    if (peek().kind == Token::Kind::QuotedIdentifier
        || (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek())))
        d->alias = ident(next());
    if (acceptWord("WHERE"))
        d->where = condition();
    return d;
}

} // namespace korax::server::dialect
