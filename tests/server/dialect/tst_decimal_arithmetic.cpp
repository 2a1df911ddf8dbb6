// The embedded server's decimal arithmetic (decimal.h) and the form a number of more digits
// than a double keeps travels in (exact_value.h).
#include "decimal.h"
#include "exact_value.h"

#include <gtest/gtest.h>

#include <string>

using namespace korax::server::sqlite;

namespace {

Decimal parsed(const char *text)
{
    const auto d = parseDecimal(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal{});
}

std::string text(const std::optional<Decimal> &d)
{
    if (!d)
        return "overflow";
    std::string s;
    appendDecimal(*d, '.', s);
    return s;
}

} // namespace

// Sums, products and quotients are exact within 38 significant digits and round half away
// from zero past them; past NUMBER's range (1.0e126) they are nullopt.
TEST(DecimalArithmetic, OperationsKeepThirtyEightDigits)
{
    const struct
    {
        char op;
        const char *a, *b, *result;
    } cases[] = {
        {'+', "0.1", "0.2", ".3"},
        {'+', "1234567890123456789012345", "1", "1234567890123456789012346"},
        {'+', "99999999999999999999999999999999999999", "1", "100000000000000000000000000000000000000"},
        // 10^30 + 10^-30 needs 61 digits: the small term is rounded away
        {'+', "1e30", "1e-30", "1000000000000000000000000000000"},
        {'+', "1e30", "5e-8", "1000000000000000000000000000000.0000001"},
        {'+', "-12345678901234567890.123456789", "12345678901234567890", "-.123456789"},
        {'*', "123456789012345678901234567890", "10", "1234567890123456789012345678900"},
        // 10^76 - 2 * 10^38 + 1, rounded to 38 digits
        {'*', "99999999999999999999999999999999999999", "99999999999999999999999999999999999999",
         "9999999999999999999999999999999999999800000000000000000000000000000000000000"},
        {'*', "-1.5", "0.5", "-.75"},
        {'/', "1", "3", ".33333333333333333333333333333333333333"},
        {'/', "2", "3", ".66666666666666666666666666666666666667"},
        {'/', "-2", "3", "-.66666666666666666666666666666666666667"},
        {'/', "123456789012345678.75", "2", "61728394506172839.375"},
        {'/', "1", "8", ".125"},
        {'/', "1e-100", "1e40", "0"},  // below 1.0e-130: Oracle's NUMBER has no such value
        {'+', "9e125", "9e125", "overflow"},
        {'*', "1e100", "1e30", "overflow"},
        {'/', "1e125", "0.01", "overflow"},
        {'*', "9.9e125", "1", "9900000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "00000000000000000000000000000000000000000000"},
    };
    for (const auto &c : cases) {
        const Decimal a = parsed(c.a), b = parsed(c.b);
        const auto r = c.op == '+' ? add(a, b) : c.op == '*' ? multiply(a, b) : divide(a, b);
        EXPECT_EQ(text(r), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalArithmetic, TextReadsAsItsDecimal)
{
    const struct
    {
        const char *text, *result;
    } cases[] = {
        {"123456789.123456789", "123456789.123456789"},
        {"-0.000000000000000000001234567890123", "-.000000000000000000001234567890123"},
        {"+12.50", "12.5"},
        {".5", ".5"},
        {"5.", "5"},
        {"1.5e3", "1500"},
        {"1.5E-3", ".0015"},
        // 40 digits: rounded to 38
        {"1234567890123456789012345678901234567895", "1234567890123456789012345678901234567900"},
        {"0.12345678901234567890123456789012345678949", ".12345678901234567890123456789012345679"},
        {"1e126", "overflow"},
        {"9.99e125", "999000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                     "000000000000000000000000000000000000000"},
    };
    for (const auto &c : cases) {
        const auto d = parseDecimal(c.text);
        EXPECT_EQ(text(d), c.result) << c.text;
    }
    for (const char *bad : {"", "-", ".", "1..2", "1e", "12a", "e5", "1,5"})
        EXPECT_FALSE(parseDecimal(bad).has_value()) << bad;
}

TEST(DecimalArithmetic, ComparisonSeesEveryDigit)
{
    const struct
    {
        const char *a, *b;
        int order;
    } cases[] = {
        {"123456789.123456789", "123456789.12345679", -1},
        {"1234567890123456789012346", "1234567890123456789012345", 1},
        {"1.50", "1.5", 0},
        {"-2", "1", -1},
        {"-1234567890123456789012346", "-1234567890123456789012345", -1},
        {"0", "-0.0000000000000000000001", 1},
        {"1e30", "999999999999999999999999999999", 1},
        {"0.001", "0.01", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(compare(parsed(c.a), parsed(c.b)), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(compare(parsed(c.b), parsed(c.a)), -c.order) << c.b << " vs " << c.a;
    }
}

// Only a value no double reads back as travels exactly, and then in one form whatever its
// trailing zeros, so that equal numbers are equal bytes.
TEST(DecimalArithmetic, AnExactValueHasOneForm)
{
    for (const char *fits : {"0.1", "14.7", "123456789012345", "1e-10", "0.30000000000000004"})
        EXPECT_TRUE(parsed(fits).fitsDouble()) << fits;
    for (const char *exact : {"123456789.123456789", "1234567890123456789012345", "0.33333333333333333333"})
        EXPECT_FALSE(parsed(exact).fitsDouble()) << exact;

    unsigned char a[kExactBytes], b[kExactBytes];
    encodeExact(Decimal{__int128(1234567890123456789) * 1000, -3}.normalized(), a);
    encodeExact(Decimal{__int128(1234567890123456789), 0}.normalized(), b);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(a), kExactBytes), std::string(reinterpret_cast<char *>(b), kExactBytes));
    Decimal back;
    ASSERT_TRUE(decodeExact(a, kExactBytes, back));
    EXPECT_EQ(text(back), "1234567890123456789");
    // anything else is no exact number
    EXPECT_FALSE(decodeExact("\xD5N short", 8, back));
    unsigned char other[kExactBytes] = {0x00, 0x4E};
    EXPECT_FALSE(decodeExact(other, kExactBytes, back));
}

TEST(DecimalArithmetic, FixedDigitsWriteTheDecimalsAsked)
{
    const struct
    {
        const char *value;
        int decimals;
        const char *result;
    } cases[] = {
        {"12.5", 2, "12.50"},
        {"0.5", 1, "0.5"},
        {"0.05", 2, "0.05"},
        {"-123456789.123456789", 9, "123456789.123456789"},
        {"12345678901234567890", 0, "12345678901234567890"},
        {"0", 3, "0.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fixedDigits(roundTo(parsed(c.value), c.decimals, false), c.decimals), c.result) << c.value;
}
