#include "sql_text_runs.h"

namespace korax::server {

std::size_t quotedEnd(std::string_view s, std::size_t from, char close, bool backslashes)
{
    std::size_t i = from + 1;
    while (i < s.size()) {
        if (backslashes && s[i] == '\\') {
            i += 2;
            continue;
        }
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

std::size_t commentEnd(std::string_view s, std::size_t from)
{
    if (from + 1 >= s.size())
        return from;
    if (s[from] == '-' && s[from + 1] == '-') {
        const std::size_t end = s.find('\n', from);
        return end == std::string_view::npos ? s.size() : end;
    }
    if (s[from] == '/' && s[from + 1] == '*') {
        const std::size_t end = s.find("*/", from + 2);
        return end == std::string_view::npos ? s.size() : end + 2;
    }
    return from;
}

} // namespace korax::server
