/*
 * Builds values of each kind and converts them to numbers on request. Integers, floats and dates
 * fill both number fields, text only its string.
 */
#include "korax/server/value.h"

#include "numbers.h"

namespace korax::server {

Value Value::integer(std::int64_t v)
{
    Value r;
    r.m_type = Type::Integer;
    r.m_int = v;
    r.m_real = double(v);
    return r;
}

Value Value::real(double v)
{
    Value r;
    r.m_type = Type::Float;
    r.m_real = v;
    r.m_int = std::int64_t(v);
    return r;
}

Value Value::text(std::string v)
{
    Value r;
    r.m_type = Type::Text;
    r.m_text = std::move(v);
    return r;
}

Value Value::date(double dayCount)
{
    Value r;
    r.m_type = Type::Date;
    r.m_real = dayCount;
    r.m_int = std::int64_t(dayCount);
    return r;
}

std::int64_t Value::asInteger() const
{
    switch (m_type) {
    case Type::Null: return 0;
    // Taken from m_int because a double is exact only up to 2^53.
    case Type::Integer: return m_int;
    case Type::Float:
    // The cast drops the fraction toward zero: 2.75 gives 2, -2.75 gives -2.
    case Type::Date: return std::int64_t(m_real);
    // Text that parseNumber() cannot read counts as 0.
    case Type::Text: return std::int64_t(parseNumber(m_text).value_or(0.0));
    }
    return 0;
}

double Value::asDouble() const
{
    switch (m_type) {
    case Type::Null: return 0;
    case Type::Integer: return double(m_int);
    case Type::Float:
    case Type::Date: return m_real;
    case Type::Text: return parseNumber(m_text).value_or(0.0);
    }
    return 0;
}

} // namespace korax::server
