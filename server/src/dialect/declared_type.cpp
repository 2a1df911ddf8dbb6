/*
 * Turns the text of a column's declared type into a DeclaredType. The text is upper-cased and
 * split at the first parenthesis: what stands before it picks the kind, and the numbers inside
 * become precision and scale or a length. A name matched by no branch leaves the defaults,
 * Kind::Other with zero limits.
 */
#include "declared_type.h"

#include "tokenizer.h"

#include <cctype>
#include <string>
#include <vector>

namespace korax::server::dialect {

namespace {

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The whole numbers between the parentheses: (12,3), (60 CHAR), (60).
std::vector<int> arguments(std::string_view s)
{
    std::vector<int> out;
    const size_t open = s.find('(');
    if (open == std::string_view::npos)
        return out;
    int value = 0;
    bool inNumber = false;
    // Characters other than digits and commas are passed over, so "60 CHAR" gives 60 and "*,2"
    // gives 0 and 2.
    for (size_t i = open + 1; i < s.size() && s[i] != ')'; ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else if (c == ',') {
            out.push_back(inNumber ? value : 0);
            value = 0;
            inNumber = false;
        }
    }
    // The last number has no comma after it, so it is added here; an empty "()" thus gives one 0,
    // while a type without parentheses gives an empty list.
    out.push_back(inNumber ? value : 0);
    return out;
}

} // namespace

DeclaredType declaredType(std::string_view sqlType)
{
    const std::string upper = toUpperAscii(sqlType);
    // t and name are views into upper, which must outlive them.
    const std::string_view t = upper;
    const size_t open = t.find('(');
    // Text after the parentheses is dropped too: "timestamp(6) with time zone" leaves TIMESTAMP.
    // Without a parenthesis the whole text is the name.
    std::string_view name = t.substr(0, open);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    const std::vector<int> args = arguments(t);
    DeclaredType d;
    if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL") {
        d.kind = DeclaredType::Kind::Number;
        if (!args.empty()) {
            d.precision = args[0];
            d.scale = args.size() > 1 ? args[1] : 0;
        }
    } else if (name == "INTEGER" || name == "INT" || name == "SMALLINT" || name == "BIGINT") {
        d.kind = DeclaredType::Kind::Number;
        d.precision = 38;
    } else if (name == "REAL" || name == "FLOAT" || name == "DOUBLE PRECISION" || name == "BINARY_DOUBLE") {
        // Arguments are ignored here: FLOAT(126) keeps precision 0, no limit.
        d.kind = DeclaredType::Kind::Number;
    } else if (name == "VARCHAR2" || name == "VARCHAR" || name == "NVARCHAR2" || name == "CHARACTER VARYING"
               || name == "CHAR" || name == "NCHAR" || name == "CHARACTER" || name == "BPCHAR") {
        d.kind = DeclaredType::Kind::Text;
        // CHAR without a length is CHAR(1), in Oracle as in PostgreSQL (whose bare bpchar has none)
        const bool oneByDefault = name == "CHAR" || name == "NCHAR" || name == "CHARACTER";
        d.length = !args.empty() ? args[0] : oneByDefault ? 1 : 0;
    } else if (name == "TEXT" || name == "CLOB" || name == "NCLOB") {
        // length stays 0, no limit.
        d.kind = DeclaredType::Kind::Text;
    } else if (name == "DATE" || startsWith(name, "TIMESTAMP")) {
        d.kind = DeclaredType::Kind::Date;
    }
    return d;
}

} // namespace korax::server::dialect
