#pragma once

// The resolver's small rules about names, types and conditions, each one of Oracle's.

#include "syntax_tree.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korax::server::dialect {

// COUNT, SUM, AVG, MIN or MAX without OVER.
bool isAggregateName(const ast::Expr &call);
// Group functions of group functions (SUM(COUNT(*))) under a GROUP BY: the select becomes
// the outer functions over an inline view of the inner ones per group. Three levels, two in
// HAVING, is ORA-00935; two without GROUP BY ORA-00978. HAVING without GROUP BY over a select
// list of constants reads an inline view that counts the rows, one group.
void nestGroupFunctions(ast::Select &s);
// `resolve` resolves an item of the query's ORDER BY; over nested group functions the one
// row has no source column left to sort by: ORA-00979, not ORA-00904.
void orderedOverGroups(const ast::Query &q, const std::function<void()> &resolve);
// A column of a set operation's later branch against the first's: Oracle converts neither
// to the other's type (ORA-01790); NULL takes any.
void sameBranchTypes(const ast::Column &first, const ast::Column &later, size_t offset);

// "D"."X": a name in Oracle's spelling, each part quoted.
std::string spelled(const ast::Path &path);
// The column `column` of the DML statement's table (its columns known or empty) as the
// statement writes it: its declared type, and its name in ORA-12899's spelling.
ast::Target dmlTarget(const ast::Path &table, const std::vector<ast::Column> &columns, std::string_view column);
// Oracle's ORA-00932 for a value of the wrong type where the operation wants another.
[[noreturn]] void inconsistent(const ast::Expr &at, std::string_view expected, std::string_view got);
std::string_view typeName(ast::Type t);
// The values args[from], args[from + step], ... (and the last one, `andLast`) have one
// type where their types are known: ORA-00932 for the first that differs.
void sameTypes(const ast::Expr &e, size_t from, size_t to, size_t step, bool andLast);
// A DATE meets a NUMBER in a comparison: Oracle converts neither to the other.
void comparable(const ast::Expr &l, const ast::Expr &r);
// A subquery compared with `left` has as many columns as the left side has values (a
// tuple's, else one): ORA-00913 for more, ORA-00947 for fewer.
void sameWidth(const ast::Expr &left, const ast::Query &q);
// How many of the sources before have the alias `alias` (TableRef::repeatedAlias).
size_t repeatedAlias(std::string_view alias, const std::vector<const ast::TableRef *> &before);
// A bound ROWNUM is compared with: a number, a bind, either signed or in parentheses.
bool isRowBound(const ast::Expr &e);
// ROWNUM in a condition, outside its subqueries (which number their own rows).
bool readsRownum(const ast::Expr &e);
// The comparison read from ROWNUM's side: n >= ROWNUM is ROWNUM <= n.
std::string_view mirrored(std::string_view op);
// The columns marked (+) in a condition, outside subqueries; none may sit under OR,
// NOT or IN (ORA-01719).
void outerJoinColumns(const ast::Expr &e, bool underOr, std::vector<const ast::Expr *> &out);

} // namespace korax::server::dialect
