#pragma once

// SQLite text of a resolved syntax tree. Every choice made for SQLite lives here:
// the ora_* helper functions, ?n parameters, the session tables' temp schema,
// LIMIT for ROWNUM, how long chains and compounds are split.

#include "emit.h"

namespace korax::server::dialect {

class SqliteEmitter final : public Emitter
{
protected:
    std::string blockCall(const ast::RoutineCall &) override { return std::string(); }
    size_t compoundBranches() override;
    void compoundTooLong(const ast::Query &q, size_t maxBranches) override;
    void nestedBranch(const ast::Query &inner, std::string &o) override;
    void tableName(const ast::Path &name, bool sessionTable, std::string &o) override;
    std::string routineName(const ast::Path &name) override;
    void bind(size_t index, std::string &o) override;
    void special(const ast::Expr &e, std::string &o) override;
    // Every table of the server has its rowid (none is WITHOUT ROWID).
    std::string_view rowKey() override { return "rowid"; }
    void asText(const ast::Expr &e, std::string &o) override;
    std::string textOperand(Operand l) override;
    void storedNumber(Operand v, const DeclaredType &column, std::string &o) override;
    std::string concatenation(const std::vector<std::string> &parts) override;
    Operand arithmetic(Operand l, std::string_view op, const ast::Expr &r, int &steps) override;
    void product(const ast::Expr &e, std::string &o) override;
    void chain(const ast::Expr &e, std::string &o) override;
    // emit_sqlite_numbers.cpp
    void numberLiteral(std::string_view text, std::string &o) override;
    void negative(const ast::Expr &operand, std::string &o) override;
    bool ordersNumbersItself(const ast::Expr &l, const ast::Expr &r) override;
    void orderedNumbers(const ast::Expr &l, std::string_view op, const ast::Expr &r, std::string &o) override;
    void subquery(const ast::Expr &e, std::string &o) override;
    void quantifiedQuery(const ast::Expr &e, std::string &o) override;
    std::string_view defaultEscape() override { return ""; }
    std::string helper(Helper h) override;
    std::string functionName(std::string_view oracleName) override;
    void extremum(const ast::Expr &e, bool greatest, std::string &o) override;
    std::string_view matches() override { return " IS "; }
    void textSortKey(const std::string &sql, const std::string &rest, std::string &o) override;
    bool collatesPositions() override { return true; }
    std::string_view binaryText() override { return ""; }
};

} // namespace korax::server::dialect
