#pragma once

// PostgreSQL text of a resolved syntax tree. Every choice made for PostgreSQL lives
// here: the korax_ora.* helpers (the server creates them), $n parameters, names
// folded to PostgreSQL's lower case, session tables in pg_temp, DATE as timestamp
// with day arithmetic through intervals, exact division over numeric.

#include "emit.h"

namespace korax::server::dialect {

class PostgresEmitter final : public Emitter
{
protected:
    std::string blockCall(const ast::RoutineCall &c) override;
    size_t compoundBranches() override;
    bool comparesBlankPadded(const ast::Expr &e) override;
    void nestedBranch(const ast::Query &inner, std::string &o) override;
    std::string viewAlias() override;
    void forUpdate(const ast::Query &q, std::string &o) override;
    void tableName(const ast::Path &name, bool sessionTable, std::string &o) override;
    void ident(const ast::Ident &id, std::string &o) override;
    std::string quotedName(std::string_view oracleName) override;
    std::string routineName(const ast::Path &name) override;
    void bind(size_t index, std::string &o) override;
    void special(const ast::Expr &e, std::string &o) override;
    // A row version's place: fixed within the snapshot one statement reads.
    std::string_view rowKey() override { return "ctid"; }
    std::string textLiteral(std::string_view text) override;
    void asText(const ast::Expr &e, std::string &o) override;
    std::string textOperand(Operand l) override;
    void storedNumber(Operand v, const DeclaredType &column, std::string &o) override;
    std::string concatenation(const std::vector<std::string> &parts) override;
    Operand arithmetic(Operand l, std::string_view op, const ast::Expr &r, int &steps) override;
    void product(const ast::Expr &e, std::string &o) override;
    void subquery(const ast::Expr &e, std::string &o) override;
    std::string_view defaultEscape() override { return " ESCAPE ''"; }
    std::string helper(Helper h) override;
    std::string averageQuotient() override { return "korax_ora.div"; }
    void extremum(const ast::Expr &e, bool greatest, std::string &o) override;
    std::string_view matches() override { return " IS NOT DISTINCT FROM "; }
    void textSortKey(const std::string &sql, const std::string &rest, std::string &o) override;
    bool collatesPositions() override { return false; }
    std::string_view binaryText() override { return " COLLATE \"C\""; }

private:
    int m_views = 0;
};

} // namespace korax::server::dialect
