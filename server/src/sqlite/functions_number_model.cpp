// TO_NUMBER(text, model): digits 9 and 0, the group separator G (or ','), the decimal
// character D (or '.'), FM, a sign S first or last, MI last. G and D are the session's
// NLS numeric characters.
#include "function_support.h"

#include <cctype>

namespace korax::server::sqlite::fn {

namespace {

// Filled once by readModel and only read by readNumber. At most one of the three sign flags is
// set, because readModel tests for them in a single else-if chain; with none set, readNumber still
// takes a leading minus.
struct NumberModel
{
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool hasDecimal = false;
    char decimal = '.';
    bool hasGroup = false;
    char group = ',';
    bool leadingSign = false;   // S first
    bool trailingSign = false;  // S last
    bool trailingMinus = false; // MI last
};

// Strips FM and the sign from the ends first, so that the loop sees only digits, separators and
// the decimal character; whatever else is left is an invalid format. For "S9G999D99" it yields
// leadingSign, 4 whole digits, 2 fraction digits and the session's two characters.
NumberModel readModel(std::string_view written, char nlsDecimal, char nlsGroup)
{
    // The result holds only numbers, flags and single characters, so nothing in it refers to this
    // upper-cased copy once it is gone.
    std::string m(written);
    for (char &ch : m)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    NumberModel n;
    std::string_view rest = m;
    if (rest.substr(0, 2) == "FM")
        rest.remove_prefix(2);
    // A sign at the front wins: in "S99S" the second S reaches the loop below and is rejected
    // there.
    if (!rest.empty() && rest.front() == 'S') {
        n.leadingSign = true;
        rest.remove_prefix(1);
    } else if (!rest.empty() && rest.back() == 'S') {
        n.trailingSign = true;
        rest.remove_suffix(1);
    } else if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "MI") {
        n.trailingMinus = true;
        rest.remove_suffix(2);
    }
    if (rest.empty())
        throw OraFailure{Ora::InvalidNumberFormat};
    for (const char ch : rest) {
        if (ch == '9' || ch == '0') {
            // 9 and 0 count alike, so "099" and "999" accept the same texts.
            ++(n.hasDecimal ? n.fractionDigits : n.wholeDigits);
        } else if (ch == 'G' || ch == ',') {
            // a group separator stands among the whole digits only
            if (n.hasDecimal || n.wholeDigits == 0)
                throw OraFailure{Ora::InvalidNumberFormat};
            n.hasGroup = true;
            // G takes the session's separator while a written comma stays a comma. One character
            // is kept for the whole model, so the last separator in it decides.
            n.group = ch == 'G' ? nlsGroup : ',';
        } else if (ch == 'D' || ch == '.') {
            if (n.hasDecimal)
                throw OraFailure{Ora::InvalidNumberFormat};
            n.hasDecimal = true;
            n.decimal = ch == 'D' ? nlsDecimal : '.';
        } else {
            throw OraFailure{Ora::InvalidNumberFormat};
        }
    }
    return n;
}

// The text as the model reads it, or ORA-01722: no more digits than the model has on
// either side of the decimal character, group separators among the whole digits.
double readNumber(std::string_view text, const NumberModel &n)
{
    // Blanks go before the sign is looked for, since the sign tests below look only at the very
    // first or last character.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (n.trailingMinus || n.trailingSign) {
        // With S last a sign is required: "5-" is -5, "5+" is 5 and "5" is an error. With MI the
        // minus is optional, and a "+" stays in the text to be refused by the digit loop.
        if (!text.empty() && (text.back() == '-' || (n.trailingSign && text.back() == '+'))) {
            negative = text.back() == '-';
            text.remove_suffix(1);
        } else if (n.trailingSign) {
            throw OraFailure{Ora::InvalidNumber};
        }
    } else if (!text.empty() && (text.front() == '-' || (n.leadingSign && text.front() == '+'))) {
        // A minus is accepted here even when the model names no sign; a plus is taken only under a
        // leading S.
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else if (n.leadingSign) {
        throw OraFailure{Ora::InvalidNumber};
    }
    std::string digits;
    int whole = 0, fraction = 0;
    bool inFraction = false;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            ++(inFraction ? fraction : whole);
            digits += ch;
        } else if (n.hasDecimal && ch == n.decimal && !inFraction) {
            inFraction = true;
            // The buffer gets a point whatever the session's decimal character is, because
            // std::from_chars reads only that form.
            digits += '.';
        } else if (n.hasGroup && ch == n.group && !inFraction && whole > 0) {
            // Separators are dropped without checking their position: once a whole digit has been
            // read, "12,34" and "1,234" both give 1234 under "9,999".
            continue;
        } else {
            throw OraFailure{Ora::InvalidNumber};
        }
    }
    // Leading zeros count as digits, so "007" fails under "99". This check also guarantees that
    // digits is not empty for the front() and back() calls below.
    if (whole + fraction == 0 || whole > n.wholeDigits || fraction > n.fractionDigits)
        throw OraFailure{Ora::InvalidNumber};
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    if (digits.back() == '.')
        digits.pop_back();
    double v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return negative ? -v : v;
}

// Text and model use separate scratch slots because both views must stay valid until readNumber
// runs.
void fnToNumberModel(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view text, model;
        if (!textOf(argv[0], st.scratch[0], text, st.decimal())) {
            sqlite3_result_null(c);
            return;
        }
        if (!textOf(argv[1], st.scratch[1], model) || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
            sqlite3_result_null(c);
            return;
        }
        const auto [decimal, group] = st.numericCharacters(argc, argv, 2);
        const double v = readNumber(text, readModel(model, decimal, group));
        // Whole values below 9e15, which a double holds exactly, are returned as SQLite integers:
        // "1,234" gives the integer 1234, while "1.5" stays a double.
        if (v == std::floor(v) && std::fabs(v) < 9e15)
            sqlite3_result_int64(c, static_cast<sqlite3_int64>(v));
        else
            sqlite3_result_double(c, v);
    });
}

// ora_numeric_characters('NLS_NUMERIC_CHARACTERS = '',.'''): the decimal character and group
// separator the NLS parameter of a TO_NUMBER or TO_CHAR names, two different characters that
// are no digit, sign or < >; a parameter that names none leaves the session's.
void fnNumericCharacters(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view p;
        if (!textOf(argv[0], st.scratch[0], p)) {
            sqlite3_result_null(c);
            return;
        }
        std::string upper(p);
        for (char &ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        static constexpr std::string_view kName = "NLS_NUMERIC_CHARACTERS";
        // The search runs on the upper-cased copy but the offset is applied to p. That works
        // because the conversion goes byte by byte and keeps the length.
        const size_t at = upper.find(kName);
        if (at == std::string::npos) {
            const char session[2] = {st.decimal(), st.group()};
            resultText(c, std::string_view(session, 2));
            return;
        }
        std::string_view rest = p.substr(at + kName.size());
        auto skipSpaces = [&] {
            while (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
        };
        auto allowed = [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80 && !(ch >= '0' && ch <= '9') && ch != '+' && ch != '-'
                && ch != '<' && ch != '>' && ch != '\'';
        };
        // Only blanks may stand before the name, so another parameter written ahead of it is an
        // error.
        bool ok = upper.substr(0, at).find_first_not_of(' ') == std::string::npos;
        skipSpaces();
        ok = ok && !rest.empty() && rest.front() == '=';
        if (ok) {
            rest.remove_prefix(1);
            skipSpaces();
        }
        // The size test comes first because the indexes after it need four characters: quote,
        // decimal, group, quote. From "= ',.'" the rest is "',.'" by now, and the result is the
        // two characters between the quotes.
        ok = ok && rest.size() >= 4 && rest[0] == '\'' && rest[3] == '\'' && allowed(rest[1]) && allowed(rest[2])
            && rest[1] != rest[2] && rest.substr(4).find_first_not_of(' ') == std::string_view::npos;
        if (!ok)
            throw OraFailure{Ora::BadNlsParameter};
        resultText(c, rest.substr(1, 2));
    });
}

} // namespace

void numericCharacters(sqlite3_context *c, int n, sqlite3_value **v) { fnNumericCharacters(c, n, v); }
void toNumberModel(sqlite3_context *c, int n, sqlite3_value **v) { fnToNumberModel(c, n, v); }

} // namespace korax::server::sqlite::fn
