#pragma once

#include "korax/server/export.h"

#include <cstdint>
#include <string>

namespace korax::server {

// A value as the server hands it over or takes it in. Dates are day counts
// from 30/12/1899 with the time of day as the fraction (0.125 is 03:00).
class KORAX_SERVER_EXPORT Value
{
public:
    enum class Type { Null, Integer, Float, Text, Date };

    Value() = default;
    static Value null() { return Value(); }
    static Value integer(std::int64_t v);
    static Value real(double v);
    static Value text(std::string v);
    static Value date(double dayCount);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    std::int64_t asInteger() const;   // null reads 0, text converts or 0
    double asDouble() const;          // null reads 0
    const std::string &asText() const { return m_text; } // only for Text

private:
    Type m_type = Type::Null;
    std::int64_t m_int = 0;
    double m_real = 0;
    std::string m_text;
};

// The type of a result column as the server declares it.
enum class ColumnType { Unknown, Integer, Float, String, Date, Blob };

struct Column
{
    std::string name; // as Oracle reports it: unquoted names upper case, quoted ones as written
    ColumnType type = ColumnType::Unknown;
};

} // namespace korax::server
