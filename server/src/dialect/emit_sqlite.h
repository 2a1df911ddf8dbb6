#pragma once

// SQLite text of a resolved syntax tree. Every choice made for SQLite lives here:
// the ora_* helper functions, ?n parameters, the session tables' temp schema,
// LIMIT for ROWNUM, NULL order, how long chains and compounds are split.

#include "syntax_tree.h"

#include <string>

namespace korax::server::dialect {

class SqliteEmitter
{
public:
    std::string query(const ast::Query &q);
    std::string dml(const ast::Dml &d);
    std::string expression(const ast::Expr &e);

private:
    // emit_sqlite_query.cpp
    void query(const ast::Query &q, std::string &o);
    void branch(const ast::Branch &b, std::string &o);
    void select(const ast::Select &s, std::string &o);
    void selectItem(const ast::SelectItem &item, std::string &o);
    void tableRef(const ast::TableRef &ref, std::string &o);
    void orderBy(const std::vector<ast::OrderItem> &items, std::string &o);
    void tableName(const ast::Path &name, bool sessionTable, std::string &o);
    void dml(const ast::Dml &d, std::string &o);

    // emit_sqlite_expression.cpp
    void expr(const ast::Expr &e, std::string &o);
    void asText(const ast::Expr &e, std::string &o);    // DATE -> NLS text
    void asDate(const ast::Expr &e, std::string &o);    // text literal / bind / text -> DATE
    void asNumber(const ast::Expr &e, std::string &o);  // text -> number, whole text or ORA-01722
    void stored(const ast::Expr &e, bool date, std::string &o);  // what a column receives
    void compare(const ast::Expr &e, std::string &o);
    void chain(const ast::Expr &e, std::string &o);
    void product(const ast::Expr &e, std::string &o);
    void balanced(const std::vector<ast::ExprPtr> &terms, size_t from, size_t to, std::string_view op, std::string &o);
    void subquery(const ast::Expr &e, std::string &o);
    void caseExpr(const ast::Expr &e, std::string &o);
    void list(const std::vector<ast::ExprPtr> &args, std::string &o);

    // emit_sqlite_functions.cpp
    void call(const ast::Expr &e, std::string &o);
    bool builtin(const ast::Expr &e, std::string &o);
    void decode(const ast::Expr &e, std::string &o);
};

// SQL string literal, quotes doubled.
std::string sqlTextLiteral(std::string_view text);
std::string quoteIdentifier(std::string_view name);

} // namespace korax::server::dialect
