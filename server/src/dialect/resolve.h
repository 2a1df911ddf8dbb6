#pragma once

// Names and types on the syntax tree: tables and columns against the catalogue,
// which expressions are DATEs, numbers or text, `*` expanded, Oracle's result
// column names, ROWNUM limits, GROUP BY rules. Knows nothing of any engine.

#include "syntax_tree.h"
#include "translator.h"

namespace korax::server::dialect {

void resolve(ast::Statement &statement, const Catalogue &catalogue);

} // namespace korax::server::dialect
