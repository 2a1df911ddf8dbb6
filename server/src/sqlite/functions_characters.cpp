// Character functions: INITCAP, ASCII, TRANSLATE and TRIM, by character (UTF-8 code points).
#include "function_support.h"

#include <vector>

namespace korax::server::sqlite::fn {

namespace {

// Letters and digits make words; anything else (space, punctuation) parts them.
bool isWordCharacter(unsigned cp)
{
    if (cp < 0x80)
        return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    return cp >= 0xC0 && cp != 0xD7 && cp != 0xF7;
}

std::vector<std::string_view> characters(std::string_view s)
{
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        const size_t from = i;
        utf8Next(s, i);
        out.push_back(s.substr(from, i - from));
    }
    return out;
}

void fnInitcap(sqlite3_context *c, int, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view t;
    if (!textOf(argv[0], st.scratch[0], t, st.decimal())) {
        sqlite3_result_null(c);
        return;
    }
    st.out.assign(t);
    bool inWord = false;
    for (size_t i = 0; i < st.out.size();) {
        const size_t from = i;
        const unsigned cp = utf8Next(st.out, i);
        if (inWord)
            lowerInPlace(st.out.data() + from, i - from);
        else
            upperInPlace(st.out.data() + from, i - from);
        inWord = isWordCharacter(cp);
    }
    resultText(c, st.out);
}

// The first character's code in the database character set (AL32UTF8): its UTF-8
// bytes read as one number, so 'á' (C3 A1) is 50081.
void fnAscii(sqlite3_context *c, int, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view t;
    if (!textOf(argv[0], st.scratch[0], t, st.decimal())) {
        sqlite3_result_null(c);
        return;
    }
    size_t end = 0;
    utf8Next(t, end);
    sqlite3_int64 code = 0;
    for (size_t i = 0; i < end && i < t.size(); ++i)
        code = code * 256 + static_cast<unsigned char>(t[i]);
    sqlite3_result_int64(c, code);
}

// Each character of `from` becomes the one at its place in `to`; those past the end
// of `to` are removed. Any NULL argument gives NULL.
void fnTranslate(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view s, from, to;
    if (anyNull(argc, argv) || !textOf(argv[0], st.scratch[0], s, st.decimal())
        || !textOf(argv[1], st.scratch[1], from, st.decimal()) || !textOf(argv[2], st.scratch[2], to, st.decimal())) {
        sqlite3_result_null(c);
        return;
    }
    const std::vector<std::string_view> sources = characters(from);
    const std::vector<std::string_view> targets = characters(to);
    st.out.clear();
    for (const std::string_view ch : characters(s)) {
        size_t k = 0;
        while (k < sources.size() && sources[k] != ch)
            ++k;
        if (k == sources.size())
            st.out += ch;
        else if (k < targets.size())
            st.out += targets[k];
    }
    resultText(c, st.out);
}

// ora_trim(side, character, text): side is 'LEADING', 'TRAILING' or 'BOTH'; the
// character one character (ORA-30001 otherwise).
void fnTrim(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view side, set, s;
        textOf(argv[0], st.scratch[0], side);
        if (!textOf(argv[1], st.scratch[1], set, st.decimal()) || !textOf(argv[2], st.scratch[2], s, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        if (utf8Length(set) != 1)
            throw OraFailure{Ora::TrimSetLength};
        if (side != "TRAILING")
            while (s.substr(0, set.size()) == set)
                s.remove_prefix(set.size());
        if (side != "LEADING")
            while (s.size() >= set.size() && s.substr(s.size() - set.size()) == set)
                s.remove_suffix(set.size());
        resultText(c, s);
    });
}

// ora_fit_text(text, n): the text of a number or a date CAST to n characters, which
// Oracle never cuts (ORA-25137).
void fnFitText(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view s;
        if (!textOf(argv[0], st.scratch[0], s, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        if (double(utf8Length(s)) > sqlite3_value_double(argv[1]))
            throw OraFailure{Ora::DataValueOutOfRange};
        resultText(c, s);
    });
}

} // namespace

void fitText(sqlite3_context *c, int n, sqlite3_value **v) { fnFitText(c, n, v); }
void initcap(sqlite3_context *c, int n, sqlite3_value **v) { fnInitcap(c, n, v); }
void ascii(sqlite3_context *c, int n, sqlite3_value **v) { fnAscii(c, n, v); }
void translate(sqlite3_context *c, int n, sqlite3_value **v) { fnTranslate(c, n, v); }
void trim(sqlite3_context *c, int n, sqlite3_value **v) { fnTrim(c, n, v); }

} // namespace korax::server::sqlite::fn
