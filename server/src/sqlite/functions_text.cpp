// Session and text functions: USER, SYSDATE, ||, UPPER/LOWER, SUBSTR, LIKE ...
#include "function_support.h"

#include <algorithm>

namespace korax::server::sqlite::fn {

namespace {

// ---- session ---------------------------------------------------------------

void fnUser(sqlite3_context *c, int, sqlite3_value **)
{
    const std::string u = state(c).context->user();
    resultText(c, u);
}

void fnSysdate(sqlite3_context *c, int, sqlite3_value **)
{
    // now() counts in days, so the value is scaled to seconds, floored and scaled back: the time
    // is cut to the whole second, not rounded up.
    sqlite3_result_double(c, std::floor(state(c).context->now() * 86400.0) / 86400.0);
}

// ---- text --------------------------------------------------------------------

void fnConcat(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    // st.out and the scratch strings belong to the shared State, so each function that builds its
    // result in st.out has to clear or assign it first.
    State &st = state(c);
    st.out.clear();
    for (int i = 0; i < argc; ++i) {
        std::string_view t;
        // A NULL argument adds nothing instead of making the whole result NULL. One scratch slot
        // serves every argument because each text is appended before the next is read.
        if (textOf(argv[i], st.scratch[0], t, st.decimal()))
            st.out += t;
    }
    resultText(c, st.out);
}

template <bool Upper>
void fnCase(sqlite3_context *c, int, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view t;
    if (!textOf(argv[0], st.scratch[0], t, st.decimal())) {
        sqlite3_result_null(c);
        return;
    }
    // The text is copied first because the case conversion writes in place, and t may refer to
    // memory that is not ours to change.
    st.out.assign(t);
    if (Upper)
        upperInPlace(st.out.data(), st.out.size());
    else
        lowerInPlace(st.out.data(), st.out.size());
    resultText(c, st.out);
}

// Counts characters, not bytes, as the positions in fnSubstr and fnInstr do.
void fnLength(sqlite3_context *c, int, sqlite3_value **argv)
{
    std::string_view t;
    if (!textOf(argv[0], state(c).scratch[0], t, state(c).decimal()))
        sqlite3_result_null(c);
    else
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(utf8Length(t)));
}

// Positions are worked out in characters and turned into byte offsets only at the end.
// SUBSTR('hello', -3, 2) gives start 5 - 3 + 1 = 3 and count 3, cut to 2, so the result is "ll".
void fnSubstr(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t;
        if (anyNull(argc, argv) || !textOf(argv[0], st.scratch[0], t, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        const double first = std::trunc(numberOf(c, argv[1]));
        const long long length = static_cast<long long>(utf8Length(t));
        // The range is tested while the value is still a double, because converting a huge value
        // or NaN to an integer is undefined. One past the length gets through here and is caught
        // by the check on start.
        if (!(std::fabs(first) <= static_cast<double>(length) + 1)) {  // outside the text (or NaN)
            sqlite3_result_null(c);
            return;
        }
        long long start = static_cast<long long>(first);
        // Position 0 means the first character.
        if (start == 0)
            start = 1;
        if (start < 0)
            start = length + start + 1;
        if (start < 1 || start > length) {
            sqlite3_result_null(c);
            return;
        }
        long long count = length - start + 1;
        if (argc == 3) {
            const double n = std::trunc(numberOf(c, argv[2]));
            if (n < 1) {
                sqlite3_result_null(c);
                return;
            }
            // A length beyond the end of the text leaves count as it is, and is therefore not
            // converted to an integer.
            if (n < static_cast<double>(count))
                count = static_cast<long long>(n);
        }
        const size_t from = utf8Offset(t, static_cast<size_t>(start - 1));
        // The second offset is measured from the start character, so only the wanted part of the
        // text is walked again.
        const size_t to = from + utf8Offset(t.substr(from), static_cast<size_t>(count));
        resultText(c, t.substr(from, to - from));
    });
}

// Left selects LPAD, where the fill goes before the text; otherwise it goes after. Both cut a text
// that is too long at its end.
template <bool Left>
void fnPad(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t, pad = " ";
        if (anyNull(argc, argv) || !textOf(argv[0], st.scratch[0], t, st.decimal())
            || (argc == 3 && !textOf(argv[2], st.scratch[1], pad, st.decimal()))) {
            sqlite3_result_null(c);
            return;
        }
        const double n = std::trunc(numberOf(c, argv[1]));
        // Written as a negation so that NaN also gives NULL.
        if (!(n >= 1)) {
            sqlite3_result_null(c);
            return;
        }
        // No text value is longer than Oracle's longest VARCHAR2.
        const size_t width = static_cast<size_t>(std::min(n, 32767.0));
        const size_t len = utf8Length(t);
        if (len >= width) {
            resultText(c, t.substr(0, utf8Offset(t, width)));
            return;
        }
        std::string fill;
        const size_t padLen = utf8Length(pad);
        // Repeats the pad and cuts its last copy at a character boundary. LPAD('7', 6, 'ab') needs
        // 5 characters, taken as "ab", "ab" and "a", which gives "ababa7".
        for (size_t have = 0; have < width - len;) {
            const size_t take = std::min(padLen, width - len - have);
            fill.append(pad.substr(0, utf8Offset(pad, take)));
            have += take;
        }
        st.out.assign(Left ? fill : std::string(t));
        st.out += Left ? t : std::string_view(fill);
        resultText(c, st.out);
    });
}

// Reads three arguments without looking at the count, so it must be registered with exactly three.
void fnReplace(sqlite3_context *c, int, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view s, from, to;
    if (!textOf(argv[0], st.scratch[0], s, st.decimal())) {
        sqlite3_result_null(c);
        return;
    }
    if (!textOf(argv[1], st.scratch[1], from, st.decimal())) {
        resultText(c, s);
        return;
    }
    // Unlike the first two arguments, a NULL here does not end the call.
    textOf(argv[2], st.scratch[2], to, st.decimal());
    st.out.clear();
    for (size_t i = 0;;) {
        const size_t at = s.find(from, i);
        if (at == std::string_view::npos) {
            st.out += s.substr(i);
            break;
        }
        st.out += s.substr(i, at - i);
        st.out += to;
        // The search resumes after the match in the source text, so matches do not overlap and
        // inserted text is not searched again: REPLACE('aaa', 'aa', 'b') gives "ba".
        i = at + from.size();
    }
    resultText(c, st.out);
}

// INSTR(text, sought[, position[, occurrence]]) in characters: a negative position
// counts from the end and searches backwards; matches may overlap.
void fnInstr(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t, sought;
        if (anyNull(argc, argv) || !textOf(argv[0], st.scratch[0], t, st.decimal())
            || !textOf(argv[1], st.scratch[1], sought, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        const double position = argc >= 3 ? std::trunc(numberOf(c, argv[2])) : 1;
        const double occurrence = argc == 4 ? std::trunc(numberOf(c, argv[3])) : 1;
        if (!(occurrence >= 1) || occurrence > 4294967295.0)
            throw OraFailure{Ora::ArgumentOutOfRange, std::string(textOf(argv[3], st.scratch[2], sought, st.decimal()) ? sought : "")};
        const double length = static_cast<double>(utf8Length(t));
        if (position == 0 || !(std::fabs(position) <= length)) {
            sqlite3_result_int(c, 0);
            return;
        }
        long long left = static_cast<long long>(occurrence);
        size_t found = std::string_view::npos;
        if (position > 0) {
            size_t from = utf8Offset(t, static_cast<size_t>(position - 1));
            while (left > 0 && (found = t.find(sought, from)) != std::string_view::npos) {
                --left;
                // Moves on by one character, not by the whole match, so that matches may overlap:
                // INSTR('aaa', 'aa', 1, 2) is 2.
                from = found + utf8Offset(t.substr(found), 1);
            }
        } else {
            // the last character a match may start at
            size_t from = utf8Offset(t, static_cast<size_t>(length + position));
            // For INSTR('banana', 'an', -3), from is 6 - 3 = 3 and the match there gives 4. A
            // second occurrence searches back from offset 2 and gives 2.
            while (left > 0 && (found = t.rfind(sought, from)) != std::string_view::npos) {
                --left;
                if (found == 0) {
                    // Nothing can start before offset 0, and found - 1 would wrap around, so the
                    // search ends here; occurrences still owed turn the match into a miss.
                    if (left > 0)
                        found = std::string_view::npos;
                    break;
                }
                from = found - 1;
                // Steps back over UTF-8 continuation bytes so that the next search starts at the
                // first byte of a character.
                while (from > 0 && (static_cast<unsigned char>(t[from]) & 0xC0) == 0x80)
                    --from;
            }
        }
        if (left > 0 || found == std::string_view::npos)
            sqlite3_result_int(c, 0);
        else
            sqlite3_result_int64(c, static_cast<sqlite3_int64>(utf8Length(t.substr(0, found)) + 1));
    });
}

// The pattern comes first and the text second, the order in which SQLite calls the function behind
// its LIKE operator. Errors go through raise because no guarded wrapper is here to stop an
// exception from passing into SQLite.
void fnLike(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    State &st = state(c);
    std::string_view pattern, text;
    if (!textOf(argv[0], st.scratch[0], pattern, st.decimal())
        || !textOf(argv[1], st.scratch[1], text, st.decimal())) {
        sqlite3_result_null(c);
        return;
    }
    // Zero stands for no escape character.
    unsigned escape = 0;
    if (argc == 3) {
        std::string_view e;
        if (!textOf(argv[2], st.scratch[2], e, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        size_t i = 0;
        escape = utf8Next(e, i);
        // The escape has to be exactly one character, however many bytes it takes; bytes left
        // after the first one are an error.
        if (i != e.size()) {
            raise(c, OraFailure{Ora::EscapeLength});
            return;
        }
    }
    bool badEscape = false;
    const bool match = likeMatch(pattern, text, escape, &badEscape);
    if (badEscape)
        raise(c, OraFailure{Ora::IllegalEscape});
    else
        sqlite3_result_int(c, match ? 1 : 0);
}

} // namespace

// The functions above have internal linkage; these wrappers give them names other files can link
// to and fix the template arguments, so lpad is fnPad<true>.
void user(sqlite3_context *c, int n, sqlite3_value **v) { fnUser(c, n, v); }
void sysdate(sqlite3_context *c, int n, sqlite3_value **v) { fnSysdate(c, n, v); }
void concat(sqlite3_context *c, int n, sqlite3_value **v) { fnConcat(c, n, v); }
void upper(sqlite3_context *c, int n, sqlite3_value **v) { fnCase<true>(c, n, v); }
void lower(sqlite3_context *c, int n, sqlite3_value **v) { fnCase<false>(c, n, v); }
void length(sqlite3_context *c, int n, sqlite3_value **v) { fnLength(c, n, v); }
void substr(sqlite3_context *c, int n, sqlite3_value **v) { fnSubstr(c, n, v); }
void lpad(sqlite3_context *c, int n, sqlite3_value **v) { fnPad<true>(c, n, v); }
void rpad(sqlite3_context *c, int n, sqlite3_value **v) { fnPad<false>(c, n, v); }
void replace(sqlite3_context *c, int n, sqlite3_value **v) { fnReplace(c, n, v); }
void like(sqlite3_context *c, int n, sqlite3_value **v) { fnLike(c, n, v); }
void instr(sqlite3_context *c, int n, sqlite3_value **v) { fnInstr(c, n, v); }

} // namespace korax::server::sqlite::fn
