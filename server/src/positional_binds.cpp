#include "positional_binds.h"

#include "sql_text_runs.h"
#include "sqlite_util.h"

namespace korax::server {

PositionalSql positionalSql(std::string_view s)
{
    PositionalSql r;
    r.sql.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        std::size_t end = i + 1;
        if (c == '\'' || c == '"' || c == '`') {
            end = quotedEnd(s, i, c);
        } else if (c == '[') {
            end = quotedEnd(s, i, ']');
        } else if (commentEnd(s, i) != i) {
            end = commentEnd(s, i);
        } else if (c == '?') {
            std::size_t n = 0;
            while (end < s.size() && s[end] >= '0' && s[end] <= '9' && end - i <= 9)
                n = n * 10 + std::size_t(s[end++] - '0');
            const bool tooLong = end < s.size() && s[end] >= '0' && s[end] <= '9';
            if (end == i + 1 || n == 0 || tooLong)
                throw oraError(Ora::InternalError, {"positional parameter"});
            r.slots.push_back(n - 1);
            r.sql += '?';
            i = end;
            continue;
        }
        r.sql.append(s.substr(i, end - i));
        i = end;
    }
    return r;
}

} // namespace korax::server
