#include "block_runner.h"

#include "ora_errors.h"

#include <cmath>

namespace korax::server::dialect {

namespace {

size_t lengthOf(const std::string &text, bool bytes)
{
    if (bytes)
        return text.size();
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters;
}

// A PL/SQL expression's value: text that is no number fails as PL/SQL fails it, not as SQL.
Value plsqlValue(BlockSteps &steps, const std::string &select, bool date)
{
    try {
        return steps.value(select, date);
    } catch (const Error &e) {
        if (e.code() == static_cast<int>(Ora::InvalidNumber))
            throw oraError(Ora::ValueError, {"character to number conversion error"});
        throw;
    }
}

// SELECT ... INTO takes exactly one row.
void selectInto(const Translation &block, const Translation::BlockItem &item, BlockSteps &steps)
{
    std::vector<bool> dates;
    for (const Translation::BlockItem::Target &t : item.into)
        dates.push_back(t.date);
    const std::vector<std::vector<Value>> rows = steps.rows(item.sql, dates, 2);
    if (rows.empty())
        throw oraError(Ora::NoDataFound);
    if (rows.size() > 1)
        throw oraError(Ora::ExactFetchTooMany);
    for (size_t i = 0; i < item.into.size() && i < rows[0].size(); ++i) {
        const Translation::BlockItem::Target &t = item.into[i];
        steps.assign(block.variableNames[static_cast<size_t>(t.variable)], Translation::fitted(t.fit, rows[0][i]));
    }
}

} // namespace

Value Translation::fitted(const Fit &fit, const Value &value)
{
    if (value.type() == Value::Type::Null) {
        if (fit.required)
            throw oraError(Ora::ValueError);
        return value;
    }
    if (fit.length >= 0 && value.type() == Value::Type::Text) {
        const size_t length = lengthOf(value.asText(), fit.bytes);
        if (length > static_cast<size_t>(fit.length))
            throw oraError(Ora::ValueError, {"character string buffer too small"});
        if (fit.padded && length < static_cast<size_t>(fit.length))
            return Value::text(value.asText() + std::string(static_cast<size_t>(fit.length) - length, ' '));
        return value;
    }
    if (value.type() != Value::Type::Integer && value.type() != Value::Type::Float)
        return value;
    const double magnitude = std::fabs(value.asDouble());
    // rounded to its scale already: past the precision's whole digits is too large
    if (fit.precision > 0 && magnitude >= std::pow(10.0, fit.precision - fit.scale))
        throw oraError(Ora::ValueError, {"number precision too large"});
    if (fit.plsInteger && magnitude > 2147483647.0)
        throw oraError(Ora::NumericOverflow);
    return value;
}

void runBlock(const Translation &block, BlockSteps &steps)
{
    for (const std::string &variable : block.variableNames)
        steps.assign(variable, Value::null());
    const std::vector<Translation::BlockItem> &items = block.block;
    size_t at = 0;
    while (at < items.size()) {
        const Translation::BlockItem &item = items[at];
        if (item.assignTo >= 0) {
            const Value value = plsqlValue(steps, item.sql, item.assignDate);
            steps.assign(block.variableNames[static_cast<size_t>(item.assignTo)], Translation::fitted(item.fit, value));
        } else if (!item.into.empty()) {
            selectInto(block, item, steps);
        } else if (!item.isJump()) {
            steps.perform(item);
        } else {
            bool jumps = true;
            if (!item.sql.empty()) {
                const Value truth = plsqlValue(steps, item.sql, false);
                jumps = (truth.type() != Value::Type::Null && truth.asDouble() == 1) == item.jumpWhen;
            }
            if (jumps) {
                // a loop that runs no statement still stops when cancelled
                if (static_cast<size_t>(item.jump) <= at && steps.cancelled())
                    throw oraError(Ora::Cancelled);
                at = static_cast<size_t>(item.jump);
                continue;
            }
        }
        ++at;
    }
}

} // namespace korax::server::dialect
