#include "tokenizer.h"

#include "ora_errors.h"

#include <cctype>

namespace korax::server::dialect {

namespace {

// ASCII rules, never the process's locale.
constexpr bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr char upperOf(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char lowerOf(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool isIdentStart(unsigned char c) { return isAsciiLetter(c) || c == '_' || c >= 0x80; }
bool isIdentPart(unsigned char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperOf(a[i]) != upperOf(b[i]))
            return false;
    return true;
}

std::string toUpperAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = upperOf(c);
    return r;
}

std::string toLowerAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = lowerOf(c);
    return r;
}

bool Token::isWord(std::string_view word) const
{
    return kind == Kind::Identifier && equalsIgnoreCase(text, word);
}

std::string Token::unquoted() const
{
    if (kind != Kind::String && kind != Kind::QuotedIdentifier)
        return std::string(text);
    if (kind == Kind::String && (text.front() == 'q' || text.front() == 'Q'))
        return std::string(text.substr(3, text.size() - 5));  // q'[...]': taken as written
    const char q = text.front();
    std::string r;
    r.reserve(text.size());
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        r += text[i];
        if (text[i] == q && text[i + 1] == q)
            ++i;
    }
    return r;
}

namespace {

// The offset of the first byte that does not begin or continue a UTF-8 character (an
// overlong form, a surrogate or a code past U+10FFFF included); npos when all do.
size_t firstInvalidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
            min = 0x10000;
        } else {
            return i;
        }
        if (i + length > s.size())
            return i;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (d & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

} // namespace

std::vector<Token> tokenize(std::string_view sql)
{
    // SQLite ends a statement at a NUL byte, even inside a literal.
    if (sql.find('\0') != std::string_view::npos)
        throw oraErrorAt(sql.find('\0'), Ora::InvalidCharacter, {"the statement holds a NUL character (code 0)"});
    // Both engines take UTF-8 only: bytes of another character set are refused here alike.
    if (const size_t bad = firstInvalidUtf8(sql); bad != std::string_view::npos)
        throw oraErrorAt(bad, Ora::PartialMultibyteCharacter);
    std::vector<Token> out;
    out.reserve(sql.size() / 4 + 2);
    const size_t n = sql.size();
    size_t i = 0;
    auto push = [&](Token::Kind k, size_t from, size_t to) {
        out.push_back(Token{k, sql.substr(from, to - from), from});
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t close = sql.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
        } else if (c == '\'' || c == '"') {
            const size_t start = i++;
            bool closed = false;
            while (i < n) {
                if (sql[i] == static_cast<char>(c)) {
                    if (i + 1 < n && sql[i + 1] == static_cast<char>(c)) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed) {
                if (c == '\'')
                    throw oraErrorAt(start, Ora::UnterminatedString);
                throw oraErrorAt(start, Ora::MissingDoubleQuote);
            }
            if (c == '"' && i == start + 2)
                throw oraErrorAt(start, Ora::ZeroLengthIdentifier);
            push(c == '\'' ? Token::Kind::String : Token::Kind::QuotedIdentifier, start, i);
        } else if (isAsciiDigit(c) || (c == '.' && i + 1 < n && isAsciiDigit(static_cast<unsigned char>(sql[i + 1])))) {
            const size_t start = i;
            while (i < n && isAsciiDigit(static_cast<unsigned char>(sql[i])))
                ++i;
            if (i < n && sql[i] == '.' && !(i + 1 < n && sql[i + 1] == '.')) {
                ++i;
                while (i < n && isAsciiDigit(static_cast<unsigned char>(sql[i])))
                    ++i;
            }
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-'))
                    ++j;
                if (j < n && isAsciiDigit(static_cast<unsigned char>(sql[j]))) {
                    i = j;
                    while (i < n && isAsciiDigit(static_cast<unsigned char>(sql[i])))
                        ++i;
                }
            }
            push(Token::Kind::Number, start, i);
        } else if ((c == 'q' || c == 'Q') && i + 2 < n && sql[i + 1] == '\'') {
            // q'<d>...<d>' with [ ] { } ( ) < > in pairs, any other character closing itself
            const char open = sql[i + 2];
            if (std::isspace(static_cast<unsigned char>(open)))
                throw oraErrorAt(i, Ora::UnterminatedString);
            const std::string_view pairs = "[]{}()<>";
            const size_t pair = pairs.find(open);
            const char close = pair != std::string_view::npos && pair % 2 == 0 ? pairs[pair + 1] : open;
            size_t j = i + 3;
            while (j + 1 < n && !(sql[j] == close && sql[j + 1] == '\''))
                ++j;
            if (j + 1 >= n)
                throw oraErrorAt(i, Ora::UnterminatedString);
            push(Token::Kind::String, i, j + 2);
            i = j + 2;
        } else if (isIdentStart(c)) {
            const size_t start = i;
            while (i < n && isIdentPart(static_cast<unsigned char>(sql[i])))
                ++i;
            push(Token::Kind::Identifier, start, i);
        } else if (c == ':' && i + 1 < n
                   && (isIdentPart(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '"')) {
            const size_t start = i++;
            if (sql[i] == '"') {
                const size_t close = sql.find('"', i + 1);
                if (close == std::string_view::npos)
                    throw oraErrorAt(start, Ora::MissingDoubleQuote);
                i = close + 1;
            } else {
                while (i < n && isIdentPart(static_cast<unsigned char>(sql[i])))
                    ++i;
            }
            push(Token::Kind::Bind, start, i);
        } else {
            static constexpr std::string_view twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**", ".."};
            const size_t start = i;
            size_t len = 0;
            if (c == '(' && i + 2 < n && sql[i + 1] == '+' && sql[i + 2] == ')')
                len = 3;
            for (std::string_view op : twoChar)
                if (len == 0 && sql.substr(i, 2) == op)
                    len = 2;
            if (len == 0) {
                if (std::string_view("()+-*/,.;=<>%|@").find(static_cast<char>(c)) == std::string_view::npos)
                    throw oraErrorAt(start, Ora::InvalidCharacter);
                len = 1;
            }
            i += len;
            push(Token::Kind::Operator, start, i);
        }
    }
    out.push_back(Token{Token::Kind::End, std::string_view(), n});
    return out;
}

} // namespace korax::server::dialect
