#pragma once

// The functions whose values Oracle converts to one type, chosen by one of the values:
// DECODE, NVL, NVL2, GREATEST and LEAST.

#include "syntax_tree.h"

namespace korax::server::dialect {

// Sets call.type (and, for DECODE, call.compared) when the call is one of them, with its
// arguments resolved already; ORA-00932 where a value would have to become a DATE from a
// number or a number from a DATE. False for any other call.
bool resolveConverting(ast::Expr &call);

} // namespace korax::server::dialect
