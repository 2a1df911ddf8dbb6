#pragma once

// The types of a chain of + - || * / and of CASE, with Oracle's errors where their values
// do not meet: a DATE only moves by days, CASE converts none of its values.

#include "syntax_tree.h"

#include "korax/server/error.h"

#include <optional>

namespace korax::server::dialect {

// The chain's type, its operands resolved. A bind holding no DATE taken from a DATE is
// Oracle's error only while no DATE is bound there: it goes into bindFailure (the first
// one found), the others are thrown.
ast::Type chainType(const ast::Expr &chain, std::optional<Error> &bindFailure);
// CASE's type, the first result that is not NULL, its values resolved.
ast::Type caseType(const ast::Expr &e);

} // namespace korax::server::dialect
