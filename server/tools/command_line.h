#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korax::server::tool {

// "--name value" options, repeatable "--bind NAME=VALUE", flags and positional words.
class CommandLine
{
public:
    // Throws std::invalid_argument on an unknown option or a missing value.
    CommandLine(int argc, char **argv, const std::vector<std::string> &valueOptions,
                const std::vector<std::string> &flags);

    std::optional<std::string> value(const std::string &name) const;
    bool flag(const std::string &name) const;
    const std::vector<std::string> &binds() const { return m_binds; }
    const std::vector<std::string> &positional() const { return m_positional; }
    // A whole number option; throws std::invalid_argument when it is not one.
    long long number(const std::string &name, long long fallback) const;

private:
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_flags;
    std::vector<std::string> m_binds;
    std::vector<std::string> m_positional;
};

} // namespace korax::server::tool
