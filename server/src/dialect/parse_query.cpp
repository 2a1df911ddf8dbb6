// Reading queries: WITH, compound branches, select lists, FROM items and joins,
// GROUP BY / HAVING, ORDER BY.
#include "parse.h"

namespace korax::server::dialect {

using namespace ast;

namespace {

bool isSetOperator(const Token &t)
{
    return t.isWord("UNION") || t.isWord("INTERSECT") || t.isWord("MINUS") || t.isWord("EXCEPT");
}

bool isJoinWord(const Token &t)
{
    return t.isWord("JOIN") || t.isWord("INNER") || t.isWord("LEFT") || t.isWord("RIGHT") || t.isWord("FULL")
        || t.isWord("CROSS") || t.isWord("NATURAL");
}

} // namespace

std::unique_ptr<Query> Parser::query()
{
    const Nesting level(*this);
    auto q = std::make_unique<Query>();
    q->offset = peek().offset;
    if (peek().isWord("WITH"))
        withClause(*q);
    q->branches.push_back(branch());
    while (isSetOperator(peek())) {
        const Token &op = next();
        const bool all = acceptWord("ALL");
        if (op.isWord("UNION"))
            q->ops.push_back(all ? Query::SetOp::UnionAll : Query::SetOp::Union);
        else if (all)
            failAt(op.offset, Ora::Unimplemented, {std::string(op.text) + " ALL"});
        else
            q->ops.push_back(op.isWord("INTERSECT") ? Query::SetOp::Intersect : Query::SetOp::Minus);
        q->branches.push_back(branch());
    }
    if (peek().isWord("ORDER"))
        orderBy(q->orderBy);
    if (acceptWord("FOR")) {
        // FOR UPDATE [OF ...] [NOWAIT | WAIT n | SKIP LOCKED]
        expectWord("UPDATE", Ora::MissingKeyword);
        while (!atEnd() && !peek().is(")") && !peek().is(";"))
            q->forUpdateNowait = next().isWord("NOWAIT") || q->forUpdateNowait;
        q->forUpdate = true;
    }
    return q;
}

// WITH name [(columns)] AS (query) [, ...]
void Parser::withClause(Query &q)
{
    next();  // WITH
    do {
        CommonTable table;
        const Token &name = next();
        if (!isName(name))
            failAt(name.offset, Ora::InvalidTableName);
        table.name = ident(name);
        if (accept("(")) {
            do {
                if (!isName(peek()))
                    fail(Ora::MissingRightParenthesis);
                table.columns.push_back(ident(next()));
            } while (accept(","));
            expect(")", Ora::MissingRightParenthesis);
        }
        expectWord("AS", Ora::MissingKeyword);
        expect("(", Ora::MissingLeftParenthesis);
        table.query = query();
        expect(")", Ora::MissingRightParenthesis);
        q.with.push_back(std::move(table));
    } while (accept(","));
}

Branch Parser::branch()
{
    Branch b;
    if (accept("(")) {
        b.nested = query();
        expect(")", Ora::MissingRightParenthesis);
    } else {
        b.select = select();
    }
    return b;
}

// The select list must reach FROM: a missing one reads as Oracle reports it,
// before anything in the list is looked at.
void Parser::checkSelectList() const
{
    int depth = 0;
    size_t i = m_pos;
    for (; i < m_tokens.size() - 1; ++i) {
        const Token &t = m_tokens[i];
        if (t.is("("))
            ++depth;
        else if (t.is(")")) {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && (t.isWord("FROM") || isSetOperator(t) || t.is(";")))
            break;
    }
    if (depth > 0)
        throw oraErrorAt(m_tokens.back().offset, Ora::MissingRightParenthesis);
    if (!m_tokens[i].isWord("FROM")) {
        if (atEnd() || peek().isWord("FROM"))
            fail(Ora::MissingExpression);
        raise(Ora::FromNotFound);
    }
}

std::unique_ptr<Select> Parser::select()
{
    auto s = std::make_unique<Select>();
    s->offset = peek().offset;
    expectWord("SELECT", Ora::MissingSelect);
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        s->distinct = true;
    else
        acceptWord("ALL");
    checkSelectList();
    do
        selectItem(*s);
    while (accept(","));
    if (m_into)
        intoClause();
    if (!acceptWord("FROM"))
        raise(Ora::FromNotFound);
    fromClause(*s);
    if (acceptWord("WHERE"))
        s->where = condition();
    if (acceptWord("GROUP")) {
        expectWord("BY", Ora::MissingBy);
        s->grouped = true;
        do
            s->groupBy.push_back(expression());
        while (accept(","));
    }
    if (acceptWord("HAVING"))
        s->having = condition();
    return s;
}

void Parser::selectItem(Select &s)
{
    SelectItem item;
    item.offset = peek().offset;
    if (peek().is("*")) {
        next();
        s.items.push_back(std::move(item));
        return;
    }
    if (isName(peek()) && peek(1).is(".") && peek(2).is("*")) {
        item.qualifier = ident(next());
        next();
        next();
        s.items.push_back(std::move(item));
        return;
    }
    const size_t start = m_pos;
    item.expr = expression();
    const size_t end = m_pos;
    if (acceptWord("AS")) {
        if (!isName(peek()))
            fail(Ora::FromNotFound);
        item.alias = ident(next());
    } else if (peek().kind == Token::Kind::QuotedIdentifier
               || (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek()))) {
        item.alias = ident(next());
    } else {
        // Oracle names an expression without alias by its text, upper case, without blanks.
        for (size_t i = start; i < end; ++i) {
            const Token &t = m_tokens[i];
            if (t.kind == Token::Kind::Identifier || t.kind == Token::Kind::Bind)
                item.text += toUpperAscii(t.text);
            else if (t.kind == Token::Kind::QuotedIdentifier)
                item.text += t.unquoted();
            else
                item.text += t.text;
        }
    }
    s.items.push_back(std::move(item));
}

void Parser::fromClause(Select &s)
{
    s.from.push_back(tableRef());
    for (;;) {
        if (s.from.size() > maxJoinedTables)
            raise(Ora::Unimplemented, {"statement too large: a query joins more than " + std::to_string(maxJoinedTables)
                                       + " tables"});
        if (accept(",")) {
            s.from.push_back(tableRef());
            continue;
        }
        if (!isJoinWord(peek()))
            return;
        std::string join;
        while (!peek().isWord("JOIN")) {
            if (!isJoinWord(peek()) && !peek().isWord("OUTER"))
                fail(Ora::MissingKeyword);
            join += toUpperAscii(next().text) + " ";
        }
        next();
        join += "JOIN";
        TableRef ref = tableRef();
        ref.join = std::move(join);
        if (acceptWord("ON")) {
            ref.on = condition();
        } else if (acceptWord("USING")) {
            expect("(", Ora::MissingLeftParenthesis);
            do {
                const Token &c = next();
                if (!isName(c))
                    failAt(c.offset, Ora::InvalidIdentifier, {"\"" + toUpperAscii(c.text) + "\""});
                ref.usingColumns.push_back(ident(c));
            } while (accept(","));
            expect(")", Ora::MissingRightParenthesis);
        }
        s.from.push_back(std::move(ref));
    }
}

Path Parser::tableName()
{
    Path path;
    do {
        const Token &t = next();
        if (!isName(t))
            failAt(t.offset, Ora::InvalidTableName);
        path.push_back(ident(t));
    } while (accept("."));
    return path;
}

TableRef Parser::tableRef()
{
    TableRef ref;
    ref.offset = peek().offset;
    if (accept("(")) {
        if (!(peek().isWord("SELECT") || peek().isWord("WITH") || peek().is("(")))
            fail(Ora::InvalidTableName);
        ref.kind = TableRef::Kind::View;
        ref.query = query();
        expect(")", Ora::MissingRightParenthesis);
    } else if (peek().isWord("TABLE") && peek(1).is("(")) {
        next();
        next();
        ref.kind = TableRef::Kind::Function;
        ref.name = tableName();
        expect("(", Ora::MissingLeftParenthesis);
        if (!peek().is(")"))
            do
                ref.args.push_back(expression());
            while (accept(","));
        expect(")", Ora::MissingRightParenthesis);
        expect(")", Ora::MissingRightParenthesis);
    } else {
        // FROM with nothing to read names no table.
        if (atEnd() || peek().is(";") || peek().is(")"))
            throw oraErrorAt(peek().offset, Ora::InvalidTableName);
        ref.name = tableName();
    }
    if (peek().isWord("AS"))
        fail(Ora::NotProperlyEnded);  // a table's alias takes no AS
    if (peek().kind == Token::Kind::QuotedIdentifier
        || (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek())))
        ref.alias = ident(next());
    return ref;
}

void Parser::orderBy(std::vector<OrderItem> &items)
{
    next();  // ORDER
    acceptWord("SIBLINGS");
    expectWord("BY", Ora::MissingBy);
    do {
        OrderItem item;
        item.expr = expression();
        if (acceptWord("DESC"))
            item.desc = true;
        else
            acceptWord("ASC");
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                item.nulls = OrderItem::Nulls::First;
            else if (acceptWord("LAST"))
                item.nulls = OrderItem::Nulls::Last;
            else
                fail(Ora::NotProperlyEnded);
        }
        items.push_back(std::move(item));
    } while (accept(","));
}

} // namespace korax::server::dialect
