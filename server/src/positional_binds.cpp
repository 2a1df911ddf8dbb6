#include "positional_binds.h"

#include "sqlite_util.h"

namespace korax::server {

namespace {

// The end of a quoted run that starts at `from` (on the opening character):
// SQLite doubles the closing quote to escape it.
std::size_t quotedEnd(std::string_view s, std::size_t from, char close)
{
    std::size_t i = from + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

} // namespace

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
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            end = s.find('\n', i);
            end = end == std::string_view::npos ? s.size() : end;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            end = s.find("*/", i + 2);
            end = end == std::string_view::npos ? s.size() : end + 2;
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
