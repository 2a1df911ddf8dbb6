#pragma once

#include "korax/server/value.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace korax::server {

// The values of a statement's binds, set by name as the module names them (":ID" or "id",
// in any case) and kept in the order of the statement's names.
class NamedBinds
{
public:
    explicit NamedBinds(const std::vector<std::string> &names);

    // A name the statement lacks: ORA-01036; a DATE outside Oracle's range: its error.
    void set(const std::string &name, const Value &value);
    void clear();
    const std::vector<Value> &values() const { return m_values; }
    // The names whose values are DATEs, in the statement's order and spelling.
    std::vector<std::string> dateNames() const;

private:
    std::vector<std::string> m_names;
    std::vector<Value> m_values;
    std::unordered_map<std::string, std::size_t> m_index;  // upper-case name -> position
};

} // namespace korax::server
