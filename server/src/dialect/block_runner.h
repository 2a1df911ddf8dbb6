#pragma once

// Runs a block's steps in order, following its tests and jumps, on the back end that
// gives it its values and runs its statements. Knows nothing of any engine.

#include "translator.h"

namespace korax::server::dialect {

class BlockSteps
{
public:
    virtual ~BlockSteps() = default;
    // The one value of a SELECT in the engine's text, binds as the block holds them now
    // (a DATE when date).
    virtual Value value(const std::string &select, bool date) = 0;
    // At most `limit` rows of a query in the engine's text (DATEs where dates says).
    virtual std::vector<std::vector<Value>> rows(const std::string &query, const std::vector<bool> &dates,
                                                 size_t limit) = 0;
    // A DML statement or a routine call.
    virtual void perform(const Translation::BlockItem &item) = 0;
    // The variable's bind holds the value from now on.
    virtual void assign(const std::string &variable, const Value &value) = 0;
    // The statement was cancelled.
    virtual bool cancelled() const = 0;
};

// Every variable starts NULL; the steps run until the last; an error ends the block.
void runBlock(const Translation &block, BlockSteps &steps);

} // namespace korax::server::dialect
