#include "translator.h"

#include "parser.h"
#include "tokenizer.h"

#include "ora_errors.h"

namespace korax::server::dialect {

std::string mangledRoutineName(const std::string &dottedLowerName)
{
    std::string r;
    r.reserve(dottedLowerName.size() + 8);
    for (char c : dottedLowerName) {
        if (c == '.')
            r += "__";
        else
            r += c;
    }
    return r;
}

namespace {

// Tokens [from, to) as a list of their own, ended by an End token.
// A block's error at a byte offset of the statement (its text is one line).
Error plsError(size_t offset, const std::string &what)
{
    return oraErrorAt(offset, Ora::PlSqlCompilation, {"1", std::to_string(offset + 1), what});
}

std::vector<Token> slice(const std::vector<Token> &tokens, size_t from, size_t to)
{
    std::vector<Token> r(tokens.begin() + from, tokens.begin() + to);
    r.push_back(Token{Token::Kind::End, std::string_view(), to < tokens.size() ? tokens[to].offset : 0});
    return r;
}

void requireEnd(const Parser &p)
{
    if (!p.atEnd())
        throw oraError(Ora::NotProperlyEnded);
}

std::string dmlOrQuery(Parser &p, const Token &first, Translation &t)
{
    if (first.isWord("INSERT"))
        return p.insertStatement();
    if (first.isWord("UPDATE"))
        return p.updateStatement();
    if (first.isWord("DELETE"))
        return p.deleteStatement();
    std::vector<Column> cols;
    bool known = false;
    std::string sql = p.query(nullptr, cols, known);
    if (known) {
        for (const Column &c : cols) {
            t.columnNames.push_back(c.name);
            t.columnIsDate.push_back(c.isDate);
        }
    }
    return sql;
}

// Runs read(p) and places an error that has no position where p stopped reading.
Translation::BlockItem readBlockItem(Parser &p);
void readStatement(Parser &p, const Token &first, Translation &t);

template <typename Read>
auto positioned(Parser &p, Read &&read)
{
    try {
        return read();
    } catch (Error &e) {
        if (e.offset() < 0)
            e.setOffset(static_cast<long long>(p.peek().offset));
        throw;
    }
}

Translation::BlockItem blockItem(const std::vector<Token> &tokens, const Catalogue &catalogue, Binds &binds)
{
    Parser p(tokens, catalogue, binds);
    return positioned(p, [&] { return readBlockItem(p); });
}
Translation::BlockItem readBlockItem(Parser &p)
{
    Translation::BlockItem item;
    const Token &first = p.peek();
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE")) {
        Translation scratch;
        item.sql = dmlOrQuery(p, first, scratch);
        requireEnd(p);
        return item;
    }
    // A procedure call: name[.name...] [(args)]
    std::vector<const Token *> parts;
    do {
        const Token &t = p.next();
        if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier)
            throw plsError(t.offset, "PLS-00103: Encountered an unexpected symbol");
        parts.push_back(&t);
    } while (p.accept("."));
    item.isCall = true;
    item.routine = lowerDotted(parts);
    if (p.accept("(")) {
        if (!p.peek().is(")")) {
            Scope scope;
            do {
                if (p.peek().kind == Token::Kind::Identifier && p.peek(1).is("=>")) {
                    p.next();
                    p.next();
                }
                item.argumentSql.push_back(p.expression(scope).sql);
            } while (p.accept(","));
        }
        p.expect(")", Ora::MissingRightParenthesis);
    }
    if (!p.atEnd())
        throw plsError(p.peek().offset, "PLS-00103: Encountered the symbol \"" + std::string(p.peek().text) + "\"");
    return item;
}

void translateBlock(const std::vector<Token> &tokens, const Catalogue &catalogue, Translation &t, Binds &binds)
{
    // BEGIN stmt; stmt; ... END[;]
    size_t i = 1;
    size_t end = tokens.size() - 1;  // End token
    while (end > i && tokens[end - 1].is(";"))
        --end;
    if (end <= i || !tokens[end - 1].isWord("END"))
        throw plsError(tokens[end > 0 ? end - 1 : 0].offset, "PLS-00103: Encountered the symbol \"end-of-file\"");
    --end;
    size_t start = i;
    int depth = 0;
    for (; i <= end; ++i) {
        if (i < end && tokens[i].is("("))
            ++depth;
        else if (i < end && tokens[i].is(")"))
            --depth;
        if (i == end || (depth == 0 && tokens[i].is(";"))) {
            if (i == end && i > start)
                throw plsError(tokens[end].offset, "PLS-00103: Encountered the symbol \"END\"");
            if (i > start) {
                const std::vector<Token> stmt = slice(tokens, start, i);
                if (!(stmt.size() == 2 && stmt[0].isWord("NULL")))
                    t.block.push_back(blockItem(stmt, catalogue, binds));
            }
            start = i + 1;
        }
    }
    if (t.block.empty() && end == 1)
        throw plsError(6, "PLS-00103: Encountered the symbol \"END\"");
}

void translateSetRole(Parser &p, Translation &t)
{
    p.next();  // SET
    p.expectWord("ROLE", Ora::InvalidSqlStatement);
    const Token &role = p.next();
    if (role.kind != Token::Kind::Identifier && role.kind != Token::Kind::QuotedIdentifier)
        throw oraError(Ora::RoleDoesNotExist, {std::string(role.text)});
    t.role = oracleName(role);
    if (p.acceptWord("IDENTIFIED")) {
        p.expectWord("BY", Ora::MissingBy);
        const Token &pw = p.next();
        if (pw.kind == Token::Kind::End)
            throw oraError(Ora::InvalidPassword);
        t.rolePassword = pw.kind == Token::Kind::QuotedIdentifier || pw.kind == Token::Kind::String ? pw.unquoted()
                                                                                                   : std::string(pw.text);
    }
    requireEnd(p);
}

} // namespace

std::vector<std::string> bindNames(std::string_view oracleSql)
{
    Binds binds;
    for (const Token &t : tokenize(oracleSql))
        if (t.kind == Token::Kind::Bind)
            binds.add(t.text);
    return std::move(binds.names);
}

Translation translate(std::string_view oracleSql, const Catalogue &catalogue)
{
    std::vector<Token> tokens = tokenize(oracleSql);
    Translation t;
    Binds binds;
    if (tokens.front().kind == Token::Kind::End)
        throw oraErrorAt(0, Ora::InvalidSqlStatement);
    const Token &first = tokens.front();
    if (first.isWord("BEGIN")) {
        t.kind = Translation::Kind::Block;
        translateBlock(tokens, catalogue, t, binds);
    } else if (first.isWord("CALL")) {
        t.kind = Translation::Kind::Block;
        size_t end = tokens.size() - 1;
        while (end > 1 && tokens[end - 1].is(";"))
            --end;
        t.block.push_back(blockItem(slice(tokens, 1, end), catalogue, binds));
    } else {
        // A ';' ends a statement in SQL*Plus, never in the statement sent.
        if (tokens.size() >= 2 && tokens[tokens.size() - 2].is(";"))
            throw oraErrorAt(tokens[tokens.size() - 2].offset, Ora::InvalidCharacter);
        Parser p(tokens, catalogue, binds);
        positioned(p, [&] { readStatement(p, first, t); });
    }
    t.paramNames = std::move(binds.names);
    return t;
}

namespace {

void readStatement(Parser &p, const Token &first, Translation &t)
{
    {
        if (first.isWord("SET")) {
            t.kind = Translation::Kind::SetRole;
            translateSetRole(p, t);
        } else if (first.isWord("SELECT") || first.isWord("WITH") || first.is("(")) {
            t.kind = Translation::Kind::Query;
            t.sql = dmlOrQuery(p, first, t);
            requireEnd(p);
        } else if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE")) {
            t.kind = Translation::Kind::Dml;
            t.sql = dmlOrQuery(p, first, t);
            requireEnd(p);
        } else {
            throw oraError(Ora::InvalidSqlStatement);
        }
    }
}

} // namespace

} // namespace korax::server::dialect
