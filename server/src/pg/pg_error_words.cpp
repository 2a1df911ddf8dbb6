#include "pg_error_words.h"

#include "tokenizer.h"

#include <algorithm>
#include <vector>

namespace korax::server::pg {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool wordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'; }

// PostgreSQL's type names as its messages print them, and the Oracle type each stands for.
struct TypeName { std::string_view pg; std::string_view oracle; };
constexpr TypeName kTypes[] = {
    {"timestamp without time zone", "DATE"},
    {"timestamp with time zone", "DATE"},
    {"korax_ora.oracle_date", "DATE"},
    {"oracle_date", "DATE"},
    {"timestamp", "DATE"},
    {"date", "DATE"},
    {"character varying", "CHAR"},
    {"character", "CHAR"},
    {"varchar", "CHAR"},
    {"bpchar", "CHAR"},
    {"text", "CHAR"},
    {"unknown", "CHAR"},
    {"double precision", "NUMBER"},
    {"numeric", "NUMBER"},
    {"integer", "NUMBER"},
    {"bigint", "NUMBER"},
    {"smallint", "NUMBER"},
    {"real", "NUMBER"},
    {"boolean", "BOOLEAN"},
    {"interval", "INTERVAL DAY TO SECOND"},
};

} // namespace

std::string expectedGot(std::string_view message)
{
    // Every place a type name starts, first in the text first; the longest name wins at a place.
    std::vector<std::pair<size_t, std::string_view>> found;
    for (size_t at = 0; at < message.size(); ++at) {
        if (at > 0 && wordChar(message[at - 1]))
            continue;
        for (const TypeName &t : kTypes) {
            if (message.compare(at, t.pg.size(), t.pg) != 0)
                continue;
            const size_t end = at + t.pg.size();
            if (end < message.size() && wordChar(message[end]) && message[end] != '.')
                continue;
            found.emplace_back(at, t.oracle);
            at = end - 1;
            break;
        }
    }
    const std::string_view expected = found.size() >= 2 ? found[0].second : "-";
    const std::string_view got = found.size() >= 2 ? found[1].second : found.size() == 1 ? found[0].second : "-";
    return "expected " + std::string(expected) + " got " + std::string(got);
}

std::string oracleName(std::string_view printed, bool keepQuoted)
{
    std::string out, part;
    bool quoted = false, wasQuoted = false;
    auto flush = [&] {
        out += (out.empty() ? "\"" : ".\"") + (wasQuoted && keepQuoted ? part : dialect::toUpperAscii(part)) + "\"";
        part.clear();
        wasQuoted = false;
    };
    for (size_t i = 0; i < printed.size(); ++i) {
        const char c = printed[i];
        if (c == '"' && quoted && i + 1 < printed.size() && printed[i + 1] == '"') {
            part += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == '.' && !quoted) {
            flush();
        } else {
            part += c;
        }
    }
    flush();
    return out;
}

std::string missingColumn(std::string_view message)
{
    static constexpr std::string_view prefix = "column ", suffix = " does not exist";
    if (!startsWith(message, prefix) || message.size() <= prefix.size() + suffix.size()
        || message.substr(message.size() - suffix.size()) != suffix)
        return {};
    // PostgreSQL quotes a column's name in this text whether or not the statement did.
    std::string_view name = message.substr(prefix.size(), message.size() - prefix.size() - suffix.size());
    // 'column "x" of relation "t" does not exist': the column alone, as Oracle names it
    const size_t of = name.find("\" of relation ");
    if (of != std::string_view::npos)
        name = name.substr(0, of + 1);
    return oracleName(name, false);
}

std::string missingFunction(std::string_view message)
{
    static constexpr std::string_view prefix = "function ";
    if (!startsWith(message, prefix))
        return {};
    // the name ends at the argument list's parenthesis outside quotes
    bool quoted = false;
    for (size_t i = prefix.size(); i < message.size(); ++i) {
        if (message[i] == '"')
            quoted = !quoted;
        else if (message[i] == '(' && !quoted)
            return i == prefix.size() ? std::string() : oracleName(message.substr(prefix.size(), i - prefix.size()), true);
    }
    return {};
}

} // namespace korax::server::pg
