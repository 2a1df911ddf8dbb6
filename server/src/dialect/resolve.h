#pragma once

// Names and types on the syntax tree: tables and columns against the catalogue,
// which expressions are DATEs, numbers or text, `*` expanded, Oracle's result
// column names, ROWNUM limits, GROUP BY rules. Knows nothing of any engine.

#include "syntax_tree.h"
#include "translator.h"

#include <functional>

namespace korax::server::dialect {

// dateBinds: the binds (by name, any case) that hold DATEs in this execution. Gives back
// the error that holds only while the other binds hold no DATE (Translation::bindFailure).
std::optional<Error> resolve(ast::Statement &statement, const Catalogue &catalogue,
                             const std::vector<std::string> &dateBinds = {});

// The type of each bind of a statement: a caller's DATE as the execution binds it (dateBinds,
// any case), a block's variable as declared; Unknown for the others.
struct BindType
{
    ast::Type type = ast::Type::Unknown;
    bool padded = false;  // a CHAR variable
};
std::vector<BindType> bindTypes(const ast::Statement &statement, const std::vector<std::string> &dateBinds);

// resolve_block.cpp: a block's variables get their types (table.column%TYPE from the
// catalogue) and each assignment's value becomes a CAST to its variable's type.
void resolveDeclarations(ast::Statement &block, const Catalogue &catalogue);
// Each step's expressions and statements, through the resolver's own: a PL/SQL expression
// reads the block's variables only (another bare name is PLS-00201), a procedure the server
// lacks is PLS-00201.
void resolveSteps(ast::Statement &block, const Catalogue &catalogue, const std::function<void(ast::Expr &)> &expression,
                  const std::function<void(ast::Dml &)> &dml, const std::function<void(ast::Query &)> &query);
// What a value must fit in the variable (an index into block.declared).
Translation::Fit fitOf(const ast::Statement &block, size_t variable);

} // namespace korax::server::dialect
