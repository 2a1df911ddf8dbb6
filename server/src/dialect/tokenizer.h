#pragma once

// Oracle SQL tokenizer: strings with '' escapes and q'[...]' strings, quoted identifiers, /* */ and --
// comments (dropped), numbers, :binds, operators (|| <= >= <> != ^= (+) ...).

#include <string>
#include <string_view>
#include <vector>

namespace korax::server::dialect {

struct Token
{
    enum class Kind { End, Identifier, QuotedIdentifier, String, Number, Bind, Operator };
    Kind kind = Kind::End;
    std::string_view text;   // as written; for String / QuotedIdentifier with the quotes
    size_t offset = 0;       // byte offset in the statement

    bool is(std::string_view op) const { return kind == Kind::Operator && text == op; }
    // Unquoted identifier equal to a keyword, case-insensitively.
    bool isWord(std::string_view word) const;
    // String literal's contents with '' undone; quoted identifier's name.
    std::string unquoted() const;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);

// Throws Error ORA-01756 (unterminated string) / ORA-00911 (invalid character).
// The result always ends with one End token.
std::vector<Token> tokenize(std::string_view sql);

} // namespace korax::server::dialect
