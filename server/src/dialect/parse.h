#pragma once

// The reader: Oracle tokens -> syntax tree, nothing else. Errors come from the
// catalogue with the offset where reading stopped.

#include "ora_errors.h"
#include "syntax_tree.h"
#include "tokenizer.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace korax::server::dialect {

// Bind names of one statement: distinct case-insensitively, in order of first appearance.
class Binds
{
public:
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
// The terms of one chain of + and - (or of * and /): each engine nests a step deeper per
// term, and SQLite holds about a thousand.
inline constexpr size_t maxChainTerms = 1000;
// Tables one query block joins (SQLite joins at most 64).
inline constexpr size_t maxJoinedTables = 64;
// Column references of one statement (SQLite counts at most 65,535 per query).
inline constexpr size_t maxColumnReferences = 65535;
// Distinct binds of one statement (PostgreSQL numbers at most 65,535 parameters).
inline constexpr size_t maxBinds = 65535;

// A block's compile error (ORA-06550) at a byte offset of the text: its line and column.
Error plsError(std::string_view text, size_t offset, const std::string &what);

// The whole text as one statement.
ast::Statement parseStatement(std::string_view sql);

class Parser
{
public:
    Parser(const std::vector<Token> &tokens, Binds &binds);

    std::unique_ptr<ast::Query> query();
    std::unique_ptr<ast::Dml> dml();
    ast::ExprPtr expression();
    // expression() that must be a condition (ORA-00920 otherwise: WHERE 1).
    ast::ExprPtr condition();
    // name[.name...] [(args)] as a block's statement.
    std::unique_ptr<ast::RoutineCall> routineCall();
    void setRole(ast::Statement &s);

    const Token &peek(size_t k = 0) const;
    const Token &next();
    bool atEnd() const { return peek().kind == Token::Kind::End; }
    bool acceptWord(std::string_view w);
    bool accept(std::string_view op);
    void expectWord(std::string_view w, Ora code);
    void expect(std::string_view op, Ora code);
    [[noreturn]] void fail(Ora code, std::initializer_list<std::string_view> details = {}) const;
    // The error as it stands, where reading stopped.
    [[noreturn]] void raise(Ora code, std::initializer_list<std::string_view> details = {}) const;
    [[noreturn]] void failAt(size_t offset, Ora code, std::initializer_list<std::string_view> details = {}) const;

    static bool isReservedAfterItem(const Token &t);
    static bool isName(const Token &t)
    {
        return t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier;
    }
    static ast::Ident ident(const Token &t)
    {
        return ast::Ident{t.text, t.kind == Token::Kind::QuotedIdentifier, t.offset};
    }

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

    // parse_query.cpp
    void withClause(ast::Query &q);
    ast::Branch branch();
    std::unique_ptr<ast::Select> select();
    void checkSelectList() const;
    void selectItem(ast::Select &s);
    void fromClause(ast::Select &s);
    ast::TableRef tableRef();
    void orderBy(std::vector<ast::OrderItem> &items);
    ast::Path tableName();
    // parse_dml.cpp
    std::unique_ptr<ast::Dml> insert();
    std::unique_ptr<ast::Dml> update();
    std::unique_ptr<ast::Dml> remove();

    // parse_expression.cpp
    ast::ExprPtr orExpr();
    ast::ExprPtr andExpr();
    ast::ExprPtr notExpr();
    ast::ExprPtr comparison();
    ast::ExprPtr quantified(ast::ExprPtr left, std::string_view op, size_t offset);
    ast::ExprPtr additive();
    ast::ExprPtr multiplicative();
    ast::ExprPtr unary();
    ast::ExprPtr primary();
    ast::ExprPtr identifierExpr();
    ast::ExprPtr functionCall(ast::Path name, size_t offset);
    ast::ExprPtr caseExpr(size_t offset);
    ast::ExprPtr trimCall();
    ast::ExprPtr castCall();
    // The type after CAST's AS or a variable's name: e's text and size arguments.
    void castType(ast::Expr &e);

public:
    // parse_block.cpp: [DECLARE ...] BEGIN ... END and CALL. Variables are the statement's
    // first binds; in a PL/SQL expression a variable's name is its bind, in a SQL statement
    // of the block a name that a column may answer to (resolve.h decides).
    void block(ast::Statement &s);
    void callStatement(ast::Statement &s);
    // The type after CAST's AS or a declared name, from its text alone.
    static ast::ExprPtr typeFromText(std::string_view text);

private:
    void reserveVariables(ast::Statement &s);
    void declaration(ast::Statement &s, size_t index);
    void statements(ast::Statement &s, std::initializer_list<std::string_view> ends);
    void blockStatement(ast::Statement &s);
    void ifStatement(ast::Statement &s);
    void loopStatement(ast::Statement &s);
    void forLoop(ast::Statement &s);
    void exitStatement(ast::Statement &s);
    void endLoop(ast::Statement &s, size_t top, size_t loopTest);
    void assignment(ast::Statement &s);
    size_t writtenVariable(const Token &name, std::string_view code, std::string_view target);
    size_t step(ast::Statement &s, ast::BlockStatement b);
    // The variable in scope a token names, innermost first.
    const ast::Variable *variableNamed(const Token &t) const;
    [[noreturn]] void plsFail(size_t offset, const std::string &what) const;

    std::string_view m_text;                  // the whole statement, for a block's line numbers
    std::vector<ast::Variable> *m_declared = nullptr;
    std::vector<size_t> m_inScope;            // indexes into *m_declared
    size_t m_nextLoop = 0;                    // the next FOR loop's reserved variables
    std::vector<std::vector<size_t>> m_exits;  // per loop being read: its EXIT steps
    bool m_inSql = false;                     // reading a SQL statement of a block
    std::vector<size_t> *m_into = nullptr;     // a block's SELECT: where its INTO goes
    void intoClause();

public:
    void setText(std::string_view text) { m_text = text; }

private:
    void overClause(ast::Expr &call);
    ast::ExprPtr requireCondition(ast::ExprPtr e) const;

    const std::vector<Token> &m_tokens;
    Binds &m_binds;
    size_t m_pos = 0;
    int m_depth = 0;
    size_t m_references = 0;
};

} // namespace korax::server::dialect
