#include "outcomes.h"

#include "korax/server/error.h"

#include <gtest/gtest.h>

namespace korax::server::dialect::test {

std::string outcomeOf(Backend &b, const OutcomeCase &c)
{
    try {
        const Rows rows = b.query(c.sql, c.binds);
        if (rows.size() != 1 || rows[0].size() != 1)
            return "(" + std::to_string(rows.size()) + " rows)";
        return rows[0][0];
    } catch (const korax::server::Error &e) {
        return e.what();
    }
}

void expectOutcomes(Backend &b, const std::vector<OutcomeCase> &cases)
{
    for (const OutcomeCase &c : cases) {
        if (b.kind() == BackendKind::Sqlite && !c.onEmbedded)
            continue;
        EXPECT_EQ(outcomeOf(b, c), c.result) << c.sql;
    }
}

} // namespace korax::server::dialect::test
