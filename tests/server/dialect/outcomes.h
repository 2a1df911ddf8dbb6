#pragma once

// A table of statements, each with the one value Oracle gives or the error it raises, run on
// a back end.

#include "backend.h"

#include <vector>

namespace korax::server::dialect::test {

struct OutcomeCase
{
    const char *sql;
    TextBinds binds;
    const char *result;  // the one value of the one row, or the error text
    // false: the embedded server does not give Oracle's answer yet, and the case is left
    // out there.
    bool onEmbedded = true;
};

// The single value a statement gives, its error, or "(N rows)".
std::string outcomeOf(Backend &b, const OutcomeCase &c);
void expectOutcomes(Backend &b, const std::vector<OutcomeCase> &cases);

} // namespace korax::server::dialect::test
