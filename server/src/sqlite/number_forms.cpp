#include "number_forms.h"

#include "tokenizer.h"

#include <algorithm>
#include <cctype>

namespace korax::server::sqlite {

namespace {

using dialect::equalsIgnoreCase;

std::string roman(std::int64_t v)
{
    static constexpr std::pair<int, const char *> kSteps[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    std::string out;
    for (const auto &[step, letters] : kSteps)
        for (; v >= step; v -= step)
            out += letters;
    return out;
}

// The 0s before the Xs of a hexadecimal model, npos when the model is none.
size_t hexZeros(std::string_view model)
{
    const size_t zeros = model.find_first_not_of('0');
    if (zeros == std::string_view::npos || model.substr(zeros).find_first_not_of("Xx") != std::string_view::npos)
        return std::string_view::npos;
    return zeros;
}

} // namespace

std::string scientificDigits(const Decimal &magnitude, int decimals)
{
    const Decimal m = magnitude.normalized();
    int digits = 0;
    for (__int128 c = m.coefficient < 0 ? -m.coefficient : m.coefficient; c > 0; c /= 10)
        ++digits;
    int exponent = m.isZero() ? 0 : digits - 1 + m.exponent;
    if (decimals < 0)
        decimals = std::max(digits - 1, 0);
    Decimal mantissa = roundTo(Decimal{m.coefficient, m.exponent - exponent}, decimals, false);
    if (compare(mantissa, Decimal::ofInteger(10)) >= 0 || compare(mantissa, Decimal::ofInteger(-10)) <= 0) {
        ++exponent;
        mantissa = roundTo(Decimal{m.coefficient, m.exponent - exponent}, decimals, false);
    }
    std::string out = fixedDigits(mantissa, decimals);
    out += exponent < 0 ? "E-" : "E+";
    const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (e.size() < 2)
        out += '0';
    return out + e;
}

bool isNumberForm(std::string_view model)
{
    return equalsIgnoreCase(model, "TM") || equalsIgnoreCase(model, "TM9") || equalsIgnoreCase(model, "TME") || equalsIgnoreCase(model, "RN")
        || hexZeros(model) != std::string_view::npos;
}

bool writeNumberForm(std::string_view model, bool fill, const Decimal &value, std::string_view shortest,
                     std::string &out)
{
    if (equalsIgnoreCase(model, "TM") || equalsIgnoreCase(model, "TM9")) {
        out.assign(shortest);
        return true;
    }
    if (equalsIgnoreCase(model, "TME")) {
        out = (value.coefficient < 0 ? "-" : "") + scientificDigits(value, -1);
        return true;
    }
    if (equalsIgnoreCase(model, "RN")) {
        // 1 to 3999 in fifteen places, right aligned; any other value fills them with '#'
        const auto whole = roundTo(value, 0, false).toInteger();
        if (!whole || *whole < 1 || *whole > 3999) {
            out.assign(15, '#');
            return true;
        }
        out = roman(*whole);
        if (model[0] == 'r')
            for (char &ch : out)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!fill && out.size() < 15)
            out.insert(0, 15 - out.size(), ' ');
        return true;
    }
    // X: 0s before the Xs give leading zeros; the letters' case is the first X's
    const size_t zeros = hexZeros(model);
    if (zeros == std::string_view::npos)
        return false;
    const size_t places = model.size();
    const auto whole = roundTo(value, 0, false).toInteger();
    // a leading blank unless 0 or FM is written, as for a sign that is never there
    const size_t width = places + (zeros == 0 && !fill ? 1 : 0);
    if (!whole || *whole < 0) {
        out.assign(width, '#');
        return true;
    }
    static constexpr char kUpper[] = "0123456789ABCDEF", kLower[] = "0123456789abcdef";
    const char *digits = model[zeros] == 'x' ? kLower : kUpper;
    out.clear();
    for (std::uint64_t v = static_cast<std::uint64_t>(*whole); v > 0 || out.empty(); v /= 16)
        out.insert(out.begin(), digits[v % 16]);
    if (out.size() > places) {
        out.assign(width, '#');
        return true;
    }
    if (zeros > 0)
        out.insert(0, places - out.size(), '0');
    else if (!fill)
        out.insert(0, width - out.size(), ' ');
    return true;
}

} // namespace korax::server::sqlite
