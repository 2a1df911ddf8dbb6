#include "pg_occurrences.h"

#include "sql_text_runs.h"

namespace korax::server::pg {

namespace {

// PostgreSQL takes at most this many parameters in one statement.
constexpr std::size_t kMaxParameters = 65535;

bool isWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
           || static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

OccurrenceSql occurrenceSql(std::string_view s)
{
    OccurrenceSql r;
    r.sql.reserve(s.size() + 16);
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        std::size_t end = i + 1;
        const bool word = i > 0 && isWordCharacter(s[i - 1]);
        if (c == '\'' || c == '"') {
            const bool escapes = c == '\'' && i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e')
                                 && (i < 2 || !isWordCharacter(s[i - 2]));
            end = quotedEnd(s, i, c, escapes);
        } else if (commentEnd(s, i) != i) {
            end = commentEnd(s, i);
        } else if (c == '$' && !word && end < s.size() && s[end] >= '0' && s[end] <= '9') {
            std::size_t n = 0;
            while (end < s.size() && s[end] >= '0' && s[end] <= '9' && n <= kMaxParameters)
                n = n * 10 + std::size_t(s[end++] - '0');
            if (n == 0 || n > kMaxParameters || r.slots.size() == kMaxParameters)
                return {std::string(s), {}};
            r.slots.push_back(n - 1);
            r.sql += '$';
            r.sql += std::to_string(r.slots.size());
            i = end;
            continue;
        }
        r.sql.append(s.substr(i, end - i));
        i = end;
    }
    return r;
}

} // namespace korax::server::pg
