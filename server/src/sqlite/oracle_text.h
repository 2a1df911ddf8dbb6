#pragma once

// Text rules of Oracle that the SQL functions share: numbers as Oracle prints them,
// UPPER/LOWER over ASCII and Latin-1 letters in UTF-8, LIKE matching by character.

#include <string>
#include <string_view>

namespace korax::server::sqlite {

// 3 -> "3", 0.5 -> ".5", -0.25 -> "-.25", 1e20 -> "100000000000000000000".
void appendOracleNumber(double value, std::string &out, char decimal = '.');
void appendOracleInteger(long long value, std::string &out);

// In-place case change of ASCII and U+00C0..U+00FE (á <-> Á); length is kept.
void upperInPlace(char *s, size_t n);
void lowerInPlace(char *s, size_t n);

// Characters (UTF-8 code points) in s.
size_t utf8Length(std::string_view s);
// Byte offset of character index `chars` (clamped to the end).
size_t utf8Offset(std::string_view s, size_t chars);

// Oracle LIKE: % any run, _ one character, case-sensitive; `escape` is a code point
// or 0 for none. Returns false and sets *badEscape on an escape not followed by %, _
// or itself.
bool likeMatch(std::string_view pattern, std::string_view text, unsigned escape, bool *badEscape);

// Decodes one code point at s[i], advancing i.
unsigned utf8Next(std::string_view s, size_t &i);

} // namespace korax::server::sqlite
