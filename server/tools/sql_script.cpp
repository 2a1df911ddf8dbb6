#include "sql_script.h"

#include <cctype>

namespace korax::server::tool {

namespace {

std::string trimmed(const std::string &text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Reads a statement's text and remembers, across lines, whether it is inside a quote or
// a block comment; says where the code (not comment) of the last line ends.
class Scanner
{
public:
    // Scans one line; returns the offset after its last character of code.
    std::size_t scan(const std::string &line)
    {
        std::size_t codeEnd = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (m_inComment) {
                if (c == '*' && next == '/') {
                    m_inComment = false;
                    ++i;
                }
                continue;
            }
            if (m_quote) {
                if (c == m_quote) {
                    if (m_quote == '\'' && next == '\'') {
                        ++i;
                    } else {
                        m_quote = '\0';
                    }
                }
                codeEnd = i + 1;
                continue;
            }
            if (c == '-' && next == '-')
                break;
            if (c == '/' && next == '*') {
                m_inComment = true;
                ++i;
                continue;
            }
            if (c == '\'' || c == '"')
                m_quote = c;
            if (!std::isspace(static_cast<unsigned char>(c))) {
                codeEnd = i + 1;
                if (!m_firstWordDone && std::isalpha(static_cast<unsigned char>(c)))
                    m_firstWord += char(std::toupper(static_cast<unsigned char>(c)));
                else
                    m_firstWordDone = true;
            } else if (!m_firstWord.empty()) {
                m_firstWordDone = true;
            }
        }
        if (!m_firstWord.empty())
            m_firstWordDone = true;
        return codeEnd;
    }

    bool inText() const { return m_quote || m_inComment; }
    bool isBlock() const { return m_firstWord == "BEGIN" || m_firstWord == "DECLARE"; }
    bool hasCode() const { return m_sawCode; }
    void sawCode() { m_sawCode = true; }

private:
    char m_quote = '\0';
    bool m_inComment = false;
    std::string m_firstWord;
    bool m_firstWordDone = false;
    bool m_sawCode = false;
};

} // namespace

Script splitScript(std::istream &in)
{
    Script script;
    std::string buffer;
    int start = 0;
    Scanner scanner;
    auto finish = [&] {
        if (scanner.hasCode())
            script.statements.push_back({trimmed(buffer), start});
        buffer.clear();
        start = 0;
        scanner = Scanner();
    };
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!scanner.inText() && trimmed(line) == "/") {
            finish();
            continue;
        }
        const std::size_t codeEnd = scanner.scan(line);
        if (codeEnd > 0) {
            scanner.sawCode();
            if (!start)
                start = number;
        }
        if (!scanner.isBlock() && !scanner.inText() && codeEnd > 0 && line[codeEnd - 1] == ';') {
            buffer += line.substr(0, codeEnd - 1);
            finish();
            continue;
        }
        if (start)
            buffer += line + '\n';
    }
    if (scanner.hasCode())
        script.unendedLine = start;
    return script;
}

} // namespace korax::server::tool
