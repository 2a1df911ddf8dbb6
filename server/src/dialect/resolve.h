#pragma once

// Names and types on the syntax tree: tables and columns against the catalogue,
// which expressions are DATEs, numbers or text, `*` expanded, Oracle's result
// column names, ROWNUM limits, GROUP BY rules. Knows nothing of any engine.

#include "syntax_tree.h"
#include "translator.h"

namespace korax::server::dialect {

// dateBinds: the binds (by name, any case) that hold DATEs in this execution. Gives back
// the error that holds only while the other binds hold no DATE (Translation::bindFailure).
std::optional<Error> resolve(ast::Statement &statement, const Catalogue &catalogue,
                             const std::vector<std::string> &dateBinds = {});

} // namespace korax::server::dialect
