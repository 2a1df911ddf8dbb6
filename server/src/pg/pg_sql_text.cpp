/*
 * Fills the {{...}} placeholders of SQL text in one pass from left to right. sqlText copies the
 * plain stretches and hands the inside of each placeholder to expanded, which builds a RAISE, a
 * quoted message or a looked-up value. Inserted text is not scanned again, so a {{ inside a value
 * stays as it is.
 */
#include "pg_sql_text.h"

#include "dialect/ora_errors.h"

#include <stdexcept>

namespace korax::server::pg {

namespace {

Ora oraNamed(std::string_view name)
{
    // Built on the first call from the KORAX_ORA_ERRORS list, so an error added there can be named
    // here at once; the keys view string literals, which last as long as the program.
    static const std::map<std::string_view, Ora> codes{
#define KORAX_ORA_NAMED(name, code, text) {#name, Ora::name},
        KORAX_ORA_ERRORS(KORAX_ORA_NAMED)
#undef KORAX_ORA_NAMED
    };
    const auto it = codes.find(name);
    if (it == codes.end())
        throw std::logic_error("the server's SQL raises an unknown error " + std::string(name));
    return it->second;
}

// RAISE of an Oracle error with the server's own text of it.
std::string raise(Ora code, std::string_view sqlState)
{
    std::string quoted;
    // The copy outlives the temporary error that what() points into. Each quote is doubled to keep
    // the literal closed: it's becomes it''s.
    for (const char c : std::string(oraError(code).what())) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return "RAISE EXCEPTION USING MESSAGE = '" + quoted + "', ERRCODE = '" + std::string(sqlState) + "'";
}

std::string expanded(std::string_view placeholder, const std::map<std::string, std::string> &values)
{
    if (placeholder.rfind("raise ", 0) == 0) {
        // "raise InvalidRolePassword P0001" leaves "InvalidRolePassword P0001", split at its first
        // space.
        const std::string_view args = placeholder.substr(6);
        const auto space = args.find(' ');
        if (space == std::string_view::npos)
            throw std::logic_error("{{raise}} needs an error and a SQLSTATE");
        return raise(oraNamed(args.substr(0, space)), args.substr(space + 1));
    }
    // The error's text as an SQL literal with its %1 left for the SQL to fill in.
    if (placeholder.rfind("message ", 0) == 0) {
        std::string quoted = "'";
        for (const char c : std::string(oraError(oraNamed(placeholder.substr(8)), {"%1"}).what())) {
            quoted += c;
            if (c == '\'')
                quoted += '\'';
        }
        return quoted + "'";
    }
    // The name must match exactly, spaces included, and its value goes in unquoted.
    const auto it = values.find(std::string(placeholder));
    if (it == values.end())
        throw std::logic_error("the server's SQL names no value " + std::string(placeholder));
    return it->second;
}

} // namespace

std::string sqlText(std::string_view source, const std::map<std::string, std::string> &values)
{
    std::string out;
    out.reserve(source.size() + source.size() / 8);
    std::size_t at = 0;
    for (;;) {
        const auto open = source.find("{{", at);
        if (open == std::string_view::npos)
            break;
        const auto close = source.find("}}", open + 2);
        if (close == std::string_view::npos)
            throw std::logic_error("the server's SQL leaves a {{ open");
        out += source.substr(at, open - at);
        out += expanded(source.substr(open + 2, close - open - 2), values);
        // For "a{{x}}b", open is 1 and close 4, so scanning resumes at 6, the b.
        at = close + 2;
    }
    out += source.substr(at);
    return out;
}

} // namespace korax::server::pg
