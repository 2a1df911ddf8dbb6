#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace korax::server::tool {

namespace {

bool listed(const std::vector<std::string> &list, const std::string &name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

CommandLine::CommandLine(int argc, char **argv, const Options &options)
    : CommandLine(std::vector<std::string>(argv, argv + argc), options)
{
}

CommandLine::CommandLine(const std::vector<std::string> &arguments, const Options &options)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        if (arg.size() <= 2 || arg.compare(0, 2, "--") != 0) {
            if (options.optionsEndAtFirstWord) {
                m_positional.assign(arguments.begin() + std::ptrdiff_t(i), arguments.end());
                return;
            }
            m_positional.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const std::string option = "--" + name;
        if (listed(options.flags, name)) {
            if (equals != std::string::npos)
                throw std::invalid_argument(option + " takes no value");
            if (flag(name))
                throw std::invalid_argument(option + " is given twice: give it once");
            m_flags.push_back(name);
            continue;
        }
        const bool repeatable = listed(options.repeatable, name);
        if (!repeatable && !listed(options.values, name))
            throw std::invalid_argument("unknown argument: " + option);
        std::string v;
        if (equals != std::string::npos)
            v = arg.substr(equals + 1);
        else if (i + 1 < arguments.size())
            v = arguments[++i];
        else
            throw std::invalid_argument(option + " needs a value");
        if (repeatable) {
            m_repeated[name].push_back(v);
        } else if (!m_values.emplace(name, v).second) {
            throw std::invalid_argument(option + " is given twice: give it once");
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
    return listed(m_flags, name);
}

const std::vector<std::string> &CommandLine::values(const std::string &name) const
{
    static const std::vector<std::string> none;
    const auto it = m_repeated.find(name);
    return it == m_repeated.end() ? none : it->second;
}

std::optional<long long> wholeNumber(const std::string &text, long long low, long long high)
{
    long long n = 0;
    const char *end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, n);
    if (text.empty() || r.ec != std::errc() || r.ptr != end || n < low || n > high)
        return std::nullopt;
    return n;
}

long long CommandLine::number(const std::string &name, long long fallback, long long low, long long high) const
{
    const auto v = value(name);
    if (!v)
        return fallback;
    if (const auto n = wholeNumber(*v, low, high))
        return *n;
    throw std::invalid_argument("--" + name + " needs a whole number from " + std::to_string(low) + " to "
                                + std::to_string(high) + ", not '" + *v + "'");
}

} // namespace korax::server::tool
