// INSERT / UPDATE / DELETE (DELETE without FROM too).
#include "parser.h"

#include "ora_errors.h"

namespace korax::server::dialect {

namespace {

bool isDateColumn(const std::vector<Column> &cols, std::string_view name)
{
    for (const Column &c : cols)
        if (equalsIgnoreCase(c.name, name))
            return c.isDate;
    return false;
}

// What a DATE column receives: text read in the NLS format, a day count checked
// against the range of dates.
std::string storedDate(const Expr &e)
{
    return "ora_date_value(" + e.sql + ")";
}

} // namespace

std::string Parser::insertStatement()
{
    expectWord("INSERT", Ora::InvalidSqlStatement);
    expectWord("INTO", Ora::MissingInto);
    std::string lower, last;
    const std::string table = tableName(lower, last);
    const std::vector<Column> tableCols = tableColumns(lower);
    if (peek().kind == Token::Kind::Identifier && !isReservedAfterItem(peek()) && !peek().is("("))
        next();  // alias: nothing in an INSERT refers to it
    std::string sql = "INSERT INTO " + table;
    std::vector<bool> dateTargets;
    if (accept("(")) {
        sql += " (";
        do {
            const Token &c = next();
            if (c.kind != Token::Kind::Identifier && c.kind != Token::Kind::QuotedIdentifier)
                fail(Ora::MissingSelect);
            sql += (sql.back() == '(' ? "" : ", ") + std::string(c.text);
            dateTargets.push_back(isDateColumn(tableCols, c.kind == Token::Kind::QuotedIdentifier ? c.unquoted()
                                                                                                  : std::string(c.text)));
        } while (accept(","));
        expect(")", Ora::MissingRightParenthesis);
        sql += ")";
    } else {
        for (const Column &c : tableCols)
            dateTargets.push_back(c.isDate);
    }
    Scope scope;
    if (acceptWord("VALUES")) {
        expect("(", Ora::MissingLeftParenthesis);
        sql += " VALUES (";
        size_t i = 0;
        do {
            Expr e = expression(scope);
            const bool date = i < dateTargets.size() && dateTargets[i];
            sql += (i ? ", " : "") + (date ? storedDate(e) : e.sql);
            ++i;
        } while (accept(","));
        expect(")", Ora::MissingRightParenthesis);
        return sql + ")";
    }
    if (peek().isWord("SELECT") || peek().is("(")) {
        std::vector<Column> cols;
        bool known = false;
        return sql + " " + query(nullptr, cols, known);
    }
    fail(Ora::MissingValues);
}

std::string Parser::setList(const Scope &scope, const std::vector<Column> &tableCols)
{
    std::string sql;
    do {
        std::vector<const Token *> parts;
        do {
            const Token &c = next();
            if (c.kind != Token::Kind::Identifier && c.kind != Token::Kind::QuotedIdentifier)
                fail(Ora::InvalidIdentifier, {"\"" + toUpperAscii(c.text) + "\""});
            parts.push_back(&c);
        } while (accept("."));
        expect("=", Ora::MissingEqualSign);
        Expr e = expression(scope);
        const Token &col = *parts.back();
        const bool date = isDateColumn(tableCols, col.kind == Token::Kind::QuotedIdentifier ? col.unquoted() : std::string(col.text));
        sql += (sql.empty() ? "" : ", ") + std::string(col.text) + " = " + (date ? storedDate(e) : e.sql);
    } while (accept(","));
    return sql;
}

std::string Parser::updateStatement()
{
    expectWord("UPDATE", Ora::InvalidSqlStatement);
    std::string lower, last;
    const std::string table = tableName(lower, last);
    Scope scope;
    Source src;
    src.columns = tableColumns(lower);
    src.known = !src.columns.empty();
    src.alias = last;
    std::string sql = "UPDATE " + table;
    if (peek().kind != Token::Kind::End && !peek().isWord("SET")
        && (peek().kind == Token::Kind::QuotedIdentifier || peek().kind == Token::Kind::Identifier)) {
        const Token &a = next();
        src.alias = a.kind == Token::Kind::QuotedIdentifier ? a.unquoted() : std::string(a.text);
        sql += " AS " + std::string(a.text);
    }
    scope.sources.push_back(src);
    expectWord("SET", Ora::MissingSet);
    sql += " SET " + setList(scope, src.columns);
    if (acceptWord("WHERE"))
        sql += " WHERE " + requireCondition(expression(scope)).sql;
    return sql;
}

std::string Parser::deleteStatement()
{
    expectWord("DELETE", Ora::InvalidSqlStatement);
    acceptWord("FROM");
    std::string lower, last;
    const std::string table = tableName(lower, last);
    Scope scope;
    Source src;
    src.columns = tableColumns(lower);
    src.known = !src.columns.empty();
    src.alias = last;
    std::string sql = "DELETE FROM " + table;
    if (peek().kind == Token::Kind::QuotedIdentifier
        || (peek().kind == Token::Kind::Identifier && !peek().isWord("WHERE") && !isReservedAfterItem(peek()))) {
        const Token &a = next();
        src.alias = a.kind == Token::Kind::QuotedIdentifier ? a.unquoted() : std::string(a.text);
        sql += " AS " + std::string(a.text);
    }
    scope.sources.push_back(src);
    if (acceptWord("WHERE"))
        sql += " WHERE " + requireCondition(expression(scope)).sql;
    return sql;
}

} // namespace korax::server::dialect
