#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace korax::server::tool {

CommandLine::CommandLine(int argc, char **argv, const std::vector<std::string> &valueOptions,
                         const std::vector<std::string> &flags)
{
    auto known = [](const std::vector<std::string> &list, const std::string &name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const std::string name = arg.substr(2);
            if (known(flags, name)) {
                m_flags.push_back(name);
                continue;
            }
            if (name != "bind" && !known(valueOptions, name))
                throw std::invalid_argument("unknown option " + arg);
            if (i + 1 >= argc)
                throw std::invalid_argument("option " + arg + " needs a value");
            const std::string v = argv[++i];
            if (name == "bind")
                m_binds.push_back(v);
            else
                m_values[name] = v;
        } else {
            m_positional.push_back(arg);
        }
    }
}

std::optional<std::string> CommandLine::value(const std::string &name) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool CommandLine::flag(const std::string &name) const
{
    return std::find(m_flags.begin(), m_flags.end(), name) != m_flags.end();
}

long long CommandLine::number(const std::string &name, long long fallback) const
{
    const auto v = value(name);
    if (!v)
        return fallback;
    long long n = 0;
    const auto r = std::from_chars(v->data(), v->data() + v->size(), n);
    if (r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 0)
        throw std::invalid_argument("--" + name + " needs a whole number, got '" + *v + "'");
    return n;
}

} // namespace korax::server::tool
