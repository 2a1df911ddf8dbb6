#include "formatting.h"

#include <gtest/gtest.h>

#include "qstringprinter.h"

using namespace korax::format;

namespace {

struct ParseCase
{
    const char *text;
    double expected;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class StrToFloatTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(StrToFloatTest, readsTheNumber)
{
    EXPECT_DOUBLE_EQ(strToFloat(QString::fromUtf8(GetParam().text), FormatSettings()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Valid, StrToFloatTest, ::testing::Values(
    ParseCase{"0", 0}, ParseCase{"12,5", 12.5}, ParseCase{"  -3,25 ", -3.25}, ParseCase{"+7", 7},
    ParseCase{",5", 0.5}, ParseCase{"5,", 5}, ParseCase{"1,5E3", 1500}, ParseCase{"2e-2", 0.02},
    ParseCase{"\t42\n", 42}));

TEST(StrToFloat, refusesWhatIsNoNumberWithTheUsersText)
{
    const char *bad[] = {"abc", "", "   ", "1.234,5", "1.5", "12,5,0", "-", "1e", "1 000", "12abc", "--1", "١٢"};
    for (const char *text : bad) {
        const QString t = QString::fromUtf8(text);
        try {
            strToFloat(t, FormatSettings());
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "'" + t + "' is not a valid floating point value");
        }
    }
    FormatSettings dot;
    dot.decimalSeparator = QLatin1Char('.');
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("1.5"), dot), 1.5);
    EXPECT_THROW(strToFloat(QStringLiteral("1,5"), dot), ConversionError);
    EXPECT_THROW(strToFloat(QStringLiteral("1e999"), FormatSettings()), ConversionError);
}

TEST(StrToInt, readsDecimalAndHexAndRefusesTheRest)
{
    EXPECT_EQ(strToInt(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(strToInt(QStringLiteral("-17")), -17);
    EXPECT_EQ(strToInt(QStringLiteral("$FF")), 255);
    EXPECT_EQ(strToInt(QStringLiteral("0x10")), 16);
    for (const char *text : {"abc", "", "3,0", "1.0", "99999999999999999999", "$"}) {
        try {
            strToInt(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

struct FixedCase
{
    double value;
    FloatFormat format;
    int digits;
    const char *expected;
};

void PrintTo(const FixedCase &c, std::ostream *os)
{
    *os << c.value << (c.format == FloatFormat::Number ? " number " : " fixed ") << c.digits;
}

class FloatToStrFTest : public ::testing::TestWithParam<FixedCase>
{
};

TEST_P(FloatToStrFTest, printsTheShape)
{
    const FixedCase &c = GetParam();
    EXPECT_EQ(floatToStrF(c.value, c.format, 20, c.digits, FormatSettings()), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FloatToStrFTest, ::testing::Values(
    FixedCase{12.5, FloatFormat::Fixed, 2, "12,50"},
    FixedCase{-7, FloatFormat::Fixed, 0, "-7"},
    FixedCase{2.675, FloatFormat::Fixed, 2, "2,68"},
    FixedCase{-0.001, FloatFormat::Fixed, 2, "0,00"},
    FixedCase{1234567.891, FloatFormat::Fixed, 2, "1234567,89"},
    FixedCase{1234567.891, FloatFormat::Number, 2, "1.234.567,89"},
    FixedCase{-1000, FloatFormat::Number, 0, "-1.000"},
    FixedCase{999.999, FloatFormat::Number, 2, "1.000,00"}));

TEST(FloatToString, givesTheShortestPlainForm)
{
    const FormatSettings s;
    EXPECT_EQ(floatToString(0, s), QStringLiteral("0"));
    EXPECT_EQ(floatToString(12.5, s), QStringLiteral("12,5"));
    EXPECT_EQ(floatToString(-1234567, s), QStringLiteral("-1234567"));
    EXPECT_EQ(floatToString(0.1 + 0.2, s), QStringLiteral("0,3"));
    EXPECT_EQ(floatToString(0.0001, s), QStringLiteral("0,0001"));
    EXPECT_EQ(floatToString(0.00001, s), QStringLiteral("1E-5"));
    EXPECT_EQ(floatToString(1e20, s), QStringLiteral("1E20"));
    EXPECT_EQ(floatToString(-1.5e16, s), QStringLiteral("-1,5E16"));
    EXPECT_EQ(floatToString(123456789012345, s), QStringLiteral("123456789012345"));
    // Whole numbers keep their zeros and, past 15 digits, round to 15 significant ones.
    EXPECT_EQ(floatToString(-100, s), QStringLiteral("-100"));
    EXPECT_EQ(floatToString(999999999999999, s), QStringLiteral("999999999999999"));
    EXPECT_EQ(floatToString(1e15, s), QStringLiteral("1E15"));
    EXPECT_EQ(floatToString(9007199254740991.0, s), QStringLiteral("9,00719925474099E15"));
    EXPECT_EQ(floatToString(8999999999999999.0, s), QStringLiteral("9E15"));
    // Whatever it prints reads back.
    for (double v : {3.14159, -2.5, 1e-7, 98765.4321})
        EXPECT_DOUBLE_EQ(strToFloat(floatToString(v, s), s), v);
}

} // namespace
