#pragma once

// The recursive-descent reader behind translate(): reads Oracle tokens and writes
// SQLite text in one pass per clause, knowing which expressions are DATEs.

#include "ora_errors.h"
#include "tokenizer.h"
#include "translator.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace korax::server::dialect {

enum class Type { Unknown, Number, Text, Date };

struct Expr
{
    std::string sql;
    Type type = Type::Unknown;
    bool textLiteral = false;  // a non-empty string literal
    bool nullLiteral = false;  // NULL or ''
    bool bind = false;
    bool constant = false;     // literal: keeps CASE x WHEN usable
    bool condition = false;    // true or false: a comparison, AND/OR/NOT, EXISTS ...
    std::string columnName;    // Oracle spelling when a plain column reference
};

struct Column
{
    std::string name;  // Oracle spelling
    bool isDate = false;
};

struct Source
{
    std::string alias;   // how the statement names it (alias or table name)
    std::string ref;     // how SQLite text refers to it ("" for an unaliased inline view)
    std::vector<Column> columns;
    bool known = false;
};

struct Scope
{
    std::vector<Source> sources;
    const Scope *parent = nullptr;
};

// Bind names shared by every statement of one translation.
class Binds
{
public:
    // ":Name" -> "?n"
    std::string placeholder(std::string_view bindToken);
    // ":Name" / ":\"Name\"" -> its position in names, added when new.
    size_t add(std::string_view bindToken);
    // The name a bind token stands for: without the colon and the quotes.
    static std::string nameOf(std::string_view bindToken);
    std::vector<std::string> names;

private:
    std::unordered_map<std::string, size_t> m_index;  // upper-case name -> position
};

// How deep one statement may nest parentheses, subqueries, CASE, NOT and signs:
// each level is a recursion of the reader, and the server runs on its host's stack.
inline constexpr int maxNestingDepth = 200;

class Parser
{
public:
    Parser(const std::vector<Token> &tokens, const Catalogue &catalogue, Binds &binds);

    // SELECT ... [UNION ...] [ORDER BY ...]; fills the result columns.
    std::string query(const Scope *parent, std::vector<Column> &columns, bool &columnsKnown);
    std::string insertStatement();
    std::string updateStatement();
    std::string deleteStatement();
    Expr expression(const Scope &scope);

    const Token &peek(size_t k = 0) const;
    const Token &next();
    bool atEnd() const { return peek().kind == Token::Kind::End; }
    bool acceptWord(std::string_view w);
    bool accept(std::string_view op);
    void expectWord(std::string_view w, Ora code);
    void expect(std::string_view op, Ora code);
    [[noreturn]] void fail(Ora code, std::initializer_list<std::string_view> details = {}) const;
    size_t position() const { return m_pos; }

private:
    // Counts one level of recursion for its lifetime; past maxNestingDepth the
    // statement is refused.
    class Nesting
    {
    public:
        explicit Nesting(Parser &p);
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    // query pieces (parser_query.cpp)
    std::string selectCore(const Scope *parent, std::vector<Column> &columns, bool &columnsKnown, Scope &scopeOut);
    std::string fromClause(Scope &scope);
    std::string fromItem(Scope &scope);
    // Which columns of the select core's own sources an expression reads outside
    // aggregates, and whether it holds an aggregate: GROUP BY is checked with it.
    struct Usage
    {
        std::vector<std::string> columns;  // "ALIAS.COLUMN"
        bool aggregate = false;
    };
    struct ItemUsage
    {
        std::string sql;  // upper case, to compare with GROUP BY expressions
        Usage usage;
    };
    std::string selectList(const Scope &scope, std::vector<Column> &columns, bool &columnsKnown,
                           std::vector<ItemUsage> &usages);
    void checkGrouping(const std::vector<ItemUsage> &items, const std::vector<ItemUsage> *groupBy) const;
    std::string orderBy(const Scope &scope);
    std::string tableName(std::string &lowerDotted, std::string &lastPart);
    std::vector<Column> tableColumns(const std::string &lowerDotted) const;
    std::string setList(const Scope &scope, const std::vector<Column> &tableCols);

    // expressions (parser_expression.cpp)
    Expr orExpr(const Scope &s);
    Expr andExpr(const Scope &s);
    Expr notExpr(const Scope &s);
    Expr comparison(const Scope &s);
    Expr additive(const Scope &s);
    Expr multiplicative(const Scope &s);
    Expr unary(const Scope &s);
    Expr primary(const Scope &s);
    Expr identifierExpr(const Scope &s);
    Expr functionCall(const Scope &s, const std::vector<const Token *> &nameParts);
    Expr builtin(const std::string &upperName, std::vector<Expr> &args, const std::string &rawName, bool distinct);
    Expr caseExpr(const Scope &s);
    // (query); a scalar one gives its single row's value or raises ORA-01427.
    Expr subquery(const Scope &s, bool scalar);
    std::string overClause();
    bool resolveColumn(const Scope &s, const std::vector<const Token *> &parts, Column &out,
                       std::string *ownSource = nullptr) const;

public:
    static bool isReservedAfterItem(const Token &t);
    std::string routineSql(const std::vector<const Token *> &parts, const std::vector<Expr> &args);

private:
    std::string withClause(const Scope *parent);
    std::string whereClause(const Scope &scope, std::string &limit);

    const std::vector<Token> &m_tokens;
    // Common table expressions seen so far: lower-case name -> columns.
    std::vector<std::pair<std::string, std::vector<Column>>> m_ctes;
    std::string m_pendingLimit;  // LIMIT of the select core just read (from ROWNUM)
    const Catalogue &m_catalogue;
    Binds &m_binds;
    size_t m_pos = 0;
    int m_depth = 0;
    std::vector<Usage> m_usage;  // innermost last
};

// Helpers shared by the parser files.
// e itself when it is a condition; ORA-00920 for a value where a condition belongs
// (WHERE 1).
const Expr &requireCondition(const Expr &e);
std::string quoteIdentifier(std::string_view name);
std::string textLiteral(std::string_view text);  // SQL string literal, quotes doubled
std::string oracleName(const Token &t);                       // upper case unless quoted
std::string asText(const Expr &e);                             // DATE -> NLS text
std::string asDate(const Expr &e);                             // text literal / bind -> DATE
std::string lowerDotted(const std::vector<const Token *> &parts);
// terms[from, to) joined by op as a balanced tree: SQLite limits how deep an
// expression goes, and a long flat chain read left to right is that deep.
std::string balancedChain(const std::vector<std::string> &terms, size_t from, size_t to, std::string_view op);

} // namespace korax::server::dialect
