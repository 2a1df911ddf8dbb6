#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korax::server::tool {

// The command line of every tool: "--name value" (or "--name=value") options, flags,
// options that may be given more than once ("--bind NAME=VALUE") and positional words.
// Needs nothing of Qt, so --help and a bad command line work without a display.
class CommandLine
{
public:
    struct Options
    {
        std::vector<std::string> values;     // once at most
        std::vector<std::string> flags;      // once at most
        std::vector<std::string> repeatable; // any number of times, kept in order
        // The first positional word ends the options: it and everything after it are
        // positional (a scenario and its own arguments).
        bool optionsEndAtFirstWord = false;
    };

    // Throws std::invalid_argument on an unknown option, a missing value or an option
    // given twice (the last one would silently win).
    CommandLine(const std::vector<std::string> &arguments, const Options &options);
    CommandLine(int argc, char **argv, const Options &options);

    std::optional<std::string> value(const std::string &name) const;
    bool flag(const std::string &name) const;
    const std::vector<std::string> &values(const std::string &name) const;
    const std::vector<std::string> &positional() const { return m_positional; }
    // A whole number from low to high; throws std::invalid_argument for anything else.
    long long number(const std::string &name, long long fallback, long long low, long long high) const;

private:
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_flags;
    std::map<std::string, std::vector<std::string>> m_repeated;
    std::vector<std::string> m_positional;
};

// Whole number text from low to high, or std::nullopt.
std::optional<long long> wholeNumber(const std::string &text, long long low, long long high);

} // namespace korax::server::tool
