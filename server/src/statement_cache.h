#pragma once

#include "dialect/translator.h"
#include "sqlite_util.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korax::server {

// What preparing a statement costs: its translation and SQLite's compiled program.
struct PreparedParts
{
    dialect::Translation translation;
    StmtHandle stmt;
    std::vector<std::size_t> slots; // the bind of each anonymous parameter
};

// The session's statements kept prepared after their last use, by their text: a report
// opens the same detail statement once for every product, and parsing it again each
// time cost more than running it. A few are kept, the most recently used.
class StatementCache
{
public:
    std::optional<PreparedParts> take(const std::string &sql)
    {
        for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
            if (it->first == sql) {
                PreparedParts parts = std::move(it->second);
                m_idle.erase(std::next(it).base());
                return parts;
            }
        }
        return std::nullopt;
    }

    void keep(std::string sql, PreparedParts parts)
    {
        if (m_idle.size() >= kMost)
            m_idle.pop_front();
        m_idle.emplace_back(std::move(sql), std::move(parts));
    }

    void clear() { m_idle.clear(); }

private:
    static constexpr std::size_t kMost = 16;
    std::deque<std::pair<std::string, PreparedParts>> m_idle;
};

} // namespace korax::server
