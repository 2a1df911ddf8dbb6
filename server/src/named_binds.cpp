#include "named_binds.h"

#include "catalogue.h"
#include "sqlite/nls_date.h"
#include "dialect/ora_errors.h"

#include <algorithm>

namespace korax::server {

NamedBinds::NamedBinds(const std::vector<std::string> &names)
    : m_names(names)
    , m_values(names.size())
{
    m_index.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        m_index.emplace(upperAscii(names[i]), i);
}

void NamedBinds::set(const std::string &name, const Value &value)
{
    std::string wanted = name;
    if (!wanted.empty() && wanted.front() == ':')
        wanted.erase(0, 1);
    const auto it = m_index.find(upperAscii(wanted));
    if (it == m_index.end())
        throw oraError(Ora::IllegalVariable);
    if (value.type() == Value::Type::Date) {
        try {
            sqlite::checkedDate(value.asDouble());
        } catch (const sqlite::OraFailure &f) {
            throw oraError(f.code);
        }
    }
    m_values[it->second] = value;
}

std::vector<std::string> NamedBinds::dateNames() const
{
    std::vector<std::string> dates;
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i].type() == Value::Type::Date)
            dates.push_back(m_names[i]);
    return dates;
}

void NamedBinds::clear()
{
    std::fill(m_values.begin(), m_values.end(), Value());
}

} // namespace korax::server
