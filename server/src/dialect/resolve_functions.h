#pragma once

// What the built-in functions take and give: argument counts and result types.

#include "syntax_tree.h"

namespace korax::server::dialect {

// Sets call.type and call.builtin, checks the number of arguments (ORA-00938 /
// ORA-00939). The arguments are resolved already.
void resolveBuiltin(ast::Expr &call);

// The type of the first argument from `from`, every `step`, that is neither NULL
// nor of unknown type.
ast::Type firstKnownType(const std::vector<ast::ExprPtr> &args, size_t from, size_t step);

} // namespace korax::server::dialect
