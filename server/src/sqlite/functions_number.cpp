// Number functions: TRUNC, ROUND, MOD, TO_NUMBER, TO_CHAR of a number.
#include "function_support.h"
#include "number_forms.h"
#include "tokenizer.h"

#include <algorithm>
#include <charconv>
#include <cctype>

namespace korax::server::sqlite::fn {

namespace {

// ---- numbers -----------------------------------------------------------------

template <bool Truncate>
void fnRound(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        Decimal v;
        if (anyNull(argc, argv) || !decimalOf(c, argv[0], v)) {
            sqlite3_result_null(c);
            return;
        }
        const double digits = argc == 2 ? std::trunc(numberOf(c, argv[1])) : 0;
        resultDecimal(c, roundTo(v, int(std::clamp(digits, -400.0, 400.0)), Truncate));
    });
}

// MOD(a, b) = a - b * TRUNC(a / b), MOD(a, 0) = a.
void fnMod(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (anyNull(argc, argv)) {
            sqlite3_result_null(c);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
            sqlite3_result_int64(c, b == 0 ? a : b == -1 ? 0 : a % b);
            return;
        }
        Decimal a, b;
        if (!decimalOf(c, argv[0], a) || !decimalOf(c, argv[1], b)) {
            sqlite3_result_null(c);
            return;
        }
        if (b.isZero())
            return resultDecimal(c, a, false);
        if (const auto q = divide(a, b))
            if (const auto m = multiply(b, roundTo(*q, 0, true)))
                if (const auto r = add(a, negated(*m)))
                    return resultDecimal(c, *r, false);
        throw OraFailure{Ora::NumericOverflow};
    });
}

namespace {

// Text read as a number, in the session's NLS: every digit of it (38 at most) kept, a
// whole number as an integer, as Oracle's NUMBER prints it.
void resultNumber(sqlite3_context *c, sqlite3_value *text)
{
    if (Decimal exact; exactOf(text, exact)) {
        sqlite3_result_value(c, text);
        return;
    }
    const double d = numberOf(c, text);
    if (d == std::floor(d) && std::fabs(d) < 9e15) {
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
        return;
    }
    if (sqlite3_value_type(text) != SQLITE_TEXT) {
        sqlite3_result_double(c, d);
        return;
    }
    // numberOf has checked the text: only its decimal character may differ from '.'
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(text));
    std::string local(s ? s : "");
    const char decimal = state(c).decimal();
    for (char &ch : local)
        if (ch == decimal)
            ch = '.';
    const auto first = local.find_first_not_of(' ');
    const auto last = local.find_last_not_of(' ');
    const auto exact = first == std::string::npos ? std::nullopt
                                                  : parseDecimal(std::string_view(local).substr(first, last - first + 1));
    if (exact)
        resultDecimal(c, *exact, false);
    else
        sqlite3_result_double(c, d);
}

} // namespace

void fnToNumber(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL
            || (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0)) {
            sqlite3_result_null(c);
            return;
        }
        resultNumber(c, argv[0]);
    });
}

// Where a number model places the sign: S first or last, MI last, PR last; the rest of the
// model writes the digits as for a number of no sign.
struct SignPlace
{
    enum Kind { Plain, Leading, Trailing, Minus, Brackets } kind = Plain;
    bool fill = false; // FM
    std::string_view digits;
};

SignPlace signPlace(std::string_view model)
{
    SignPlace p;
    const bool fm = model.size() >= 2 && std::toupper(static_cast<unsigned char>(model[0])) == 'F'
        && std::toupper(static_cast<unsigned char>(model[1])) == 'M';
    p.fill = fm;
    std::string_view rest = model.substr(fm ? 2 : 0);
    using dialect::equalsIgnoreCase;
    if (!rest.empty() && equalsIgnoreCase(rest.substr(0, 1), "S")) {
        p.kind = SignPlace::Leading;
        rest.remove_prefix(1);
    } else if (!rest.empty() && equalsIgnoreCase(rest.substr(rest.size() - 1), "S")) {
        p.kind = SignPlace::Trailing;
        rest.remove_suffix(1);
    } else if (rest.size() >= 2 && equalsIgnoreCase(rest.substr(rest.size() - 2), "MI")) {
        p.kind = SignPlace::Minus;
        rest.remove_suffix(2);
    } else if (rest.size() >= 2 && equalsIgnoreCase(rest.substr(rest.size() - 2), "PR")) {
        p.kind = SignPlace::Brackets;
        rest.remove_suffix(2);
    }
    p.digits = rest;
    return p;
}

// The number as the whole model writes it, from the digits written for its magnitude with the
// blank Oracle keeps for a leading minus ('body', the model's width plus one, or '#'s).
std::string placeSign(SignPlace::Kind kind, const std::string &body, bool negative, bool fill)
{
    const bool overflow = body.find('#') != std::string::npos;
    const size_t width = body.size() + (kind == SignPlace::Brackets ? 1 : 0);
    if (overflow)
        return std::string(width, '#');
    size_t first = body.find_first_not_of(' ');
    const std::string digits = first == std::string::npos ? std::string() : body.substr(first);
    std::string out;
    switch (kind) {
    case SignPlace::Plain:
        out = (negative ? "-" : "") + digits;
        break;
    case SignPlace::Leading:
        out = (negative ? "-" : "+") + digits;
        break;
    case SignPlace::Trailing:
        out = digits + (negative ? "-" : "+");
        break;
    case SignPlace::Minus:
        out = digits + (negative ? "-" : fill ? "" : " ");
        break;
    case SignPlace::Brackets:
        out = negative ? "<" + digits + ">" : digits + (fill ? "" : " ");
        break;
    }
    if (!fill && out.size() < width)
        out.insert(0, width - out.size(), ' ');
    return out;
}

// TO_CHAR(number[, model]): 9 0 . , D G FM $ V, the sign as S, MI or PR, and the models of
// one element RN, X and TM.
void fnToChar(sqlite3_context *c, int argc, sqlite3_value **argv)
{
    guarded(c, [&] {
        State &st = state(c);
        std::string_view t;
        // a NULL model is no omitted one: the answer is NULL
        if (argc >= 2 && sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(c);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT || argc == 1) {
            if (!textOf(argv[0], st.scratch[0], t, st.decimal()))
                sqlite3_result_null(c);
            else
                resultText(c, t);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
            sqlite3_result_null(c);
            return;
        }
        std::string_view written;
        textOf(argv[1], st.scratch[1], written);
        const SignPlace sign = signPlace(written);
        const std::string_view model = sign.digits;
        bool fill = sign.fill, group = false, leadingZero = false, point = false;
        bool dollar = false, scaled = false; // $, and V: the decimals written as whole digits
        bool scientific = false;             // EEEE, last
        // D and G are the session's characters; '.' and ',' stand as written.
        char pointChar = '.', groupChar = ',';
        const auto [nlsDecimal, nlsGroup] = st.numericCharacters(argc, argv, 2);
        int intDigits = 0, decimals = 0, keptDecimals = 0; // keptDecimals: up to the last fraction '0'
        // RN, X and TM stand alone, with no sign element
        const bool numberForm = isNumberForm(model);
        for (size_t i = 0; i < model.size(); ++i) {
            const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(model[i])));
            if (ch == 'F' && i + 1 < model.size() && std::toupper(static_cast<unsigned char>(model[i + 1])) == 'M') {
                fill = true;
                ++i;
            } else if (ch == '9' || ch == '0') {
                if (point) {
                    ++decimals;
                    if (ch == '0')
                        keptDecimals = decimals;
                } else {
                    if (ch == '0' && intDigits == 0)
                        leadingZero = true;
                    ++intDigits;
                }
            } else if (ch == 'E' && i + 4 == model.size() && intDigits > 0 && !group && !dollar && !scaled
                       && std::all_of(model.begin() + static_cast<long>(i), model.end(),
                                      [](char e) { return e == 'E' || e == 'e'; })) {
                scientific = true;
                i += 3;
            } else if (ch == 'V' && !point) {
                point = scaled = true;
            } else if (ch == '$' && !dollar) {
                dollar = true;
            } else if ((ch == '.' || ch == 'D') && !scaled) {
                point = true;
                pointChar = ch == 'D' ? nlsDecimal : '.';
            } else if (ch == ',' || ch == 'G') {
                group = true;
                groupChar = ch == 'G' ? nlsGroup : ',';
            } else if (sign.kind != SignPlace::Plain || !numberForm) {
                throw OraFailure{Ora::InvalidNumberFormat};
            }
        }
        Decimal value;
        if (!decimalOf(c, argv[0], value)) {
            sqlite3_result_null(c);
            return;
        }
        if (numberForm) {
            std::string_view shortest;
            textOf(argv[0], st.scratch[0], shortest, st.decimal());
            writeNumberForm(model, fill, value, shortest, st.out);
            resultText(c, st.out);
            return;
        }
        if (scientific) {
            // one digit before the point however many the model has, a blank kept for a sign
            st.out = " " + scientificDigits(value, decimals);
            st.out = placeSign(sign.kind, st.out, value.coefficient < 0, fill);
            resultText(c, st.out);
            return;
        }
        const Decimal v = roundTo(value, decimals, false);
        const std::string digits = fixedDigits(v, decimals);
        const size_t dot = digits.find('.');
        std::string whole = digits.substr(0, dot);
        std::string frac = dot == std::string::npos ? "" : digits.substr(dot + 1);
        // FM drops the fraction's trailing zeros that stand in '9' places; '0' places keep theirs
        if (fill && !scaled)
            while (static_cast<int>(frac.size()) > keptDecimals && frac.back() == '0')
                frac.pop_back();
        if (whole == "0" && !leadingZero && decimals > 0 && !(fill && frac.empty()))
            whole.clear();
        if (scaled) {
            // V: the decimals are digits of the whole number written
            whole += frac;
            frac.clear();
            const size_t first = whole.find_first_not_of('0');
            if (!leadingZero)
                whole.erase(0, first == std::string::npos ? whole.size() - 1 : first);
            if (whole.empty())
                whole = "0";
        }
        const bool negative = v.coefficient < 0;
        if (static_cast<int>(whole.size()) > std::max(intDigits + (scaled ? decimals : 0), 1)) {
            st.out.assign(static_cast<size_t>(intDigits + decimals + (point && !scaled ? 1 : 0) + (dollar ? 1 : 0) + 1), '#');
            resultText(c, placeSign(sign.kind, st.out, negative, false));
            return;
        }
        while (leadingZero && static_cast<int>(whole.size()) < intDigits + (scaled ? decimals : 0))
            whole.insert(0, "0");
        if (group)
            for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
                whole.insert(static_cast<size_t>(i), 1, groupChar);
        std::string body = (dollar ? "$" : "") + whole + (point && !scaled ? pointChar + frac : "");
        // the digits' width: the model's positions and the blank kept for a sign; V takes none
        const size_t width = model.size() + 1 - (scaled ? 1 : 0);
        if (body.size() < width)
            body.insert(0, width - body.size(), ' ');
        st.out = placeSign(sign.kind, body, negative, fill);
        resultText(c, st.out);
    });
}

// Text meeting arithmetic: read as a whole, in the session's NLS; numbers pass.
void fnNumber(sqlite3_context *c, int, sqlite3_value **argv)
{
    guarded(c, [&] {
        switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
        case SQLITE_NULL:
            sqlite3_result_value(c, argv[0]);
            return;
        default:
            break;
        }
        if (Decimal exact; exactOf(argv[0], exact)) {
            sqlite3_result_value(c, argv[0]);
            return;
        }
        if (sqlite3_value_bytes(argv[0]) == 0) {
            sqlite3_result_null(c);
            return;
        }
        resultNumber(c, argv[0]);
    });
}

// The value of a scalar subquery: its row's, NULL without one, ORA-01427 past one.
void fnSingleRow(sqlite3_context *c, int, sqlite3_value **argv)
{
    if (sqlite3_value_int64(argv[0]) > 1)
        raise(c, OraFailure{Ora::SubqueryManyRows});
    else
        sqlite3_result_value(c, argv[1]);
}

} // namespace

void singleRow(sqlite3_context *c, int n, sqlite3_value **v) { fnSingleRow(c, n, v); }
void number(sqlite3_context *c, int n, sqlite3_value **v) { fnNumber(c, n, v); }
void trunc(sqlite3_context *c, int n, sqlite3_value **v) { fnRound<true>(c, n, v); }
void round(sqlite3_context *c, int n, sqlite3_value **v) { fnRound<false>(c, n, v); }
void mod(sqlite3_context *c, int n, sqlite3_value **v) { fnMod(c, n, v); }
void toNumber(sqlite3_context *c, int n, sqlite3_value **v) { fnToNumber(c, n, v); }
void toChar(sqlite3_context *c, int n, sqlite3_value **v) { fnToChar(c, n, v); }

} // namespace korax::server::sqlite::fn
