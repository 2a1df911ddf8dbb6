#include "formatting.h"

#include <gtest/gtest.h>

#include "qstringprinter.h"

using namespace korax::format;

namespace {

struct FloatCase
{
    const char *pattern;
    double value;
    const char *expected;
};

void PrintTo(const FloatCase &c, std::ostream *os)
{
    // Test names are CMake list items: no ';' in them.
    *os << QString::fromUtf8(c.pattern).replace(QLatin1Char(';'), QLatin1Char('|')).toStdString() << " with " << c.value;
}

class FormatFloatTest : public ::testing::TestWithParam<FloatCase>
{
};

TEST_P(FormatFloatTest, printsThePatternWithTheModuleSeparators)
{
    const FloatCase &c = GetParam();
    const FormatSettings settings; // ',' decimals, '.' thousands
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value, settings), QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatTest, ::testing::Values(
    // The report's quantity and weight formats.
    FloatCase{"#,0;-#,0", 0, "0"},
    FloatCase{"#,0;-#,0", 7, "7"},
    FloatCase{"#,0;-#,0", 1234567, "1.234.567"},
    FloatCase{"#,0;-#,0", -1234.5, "-1.235"},
    FloatCase{"#,0;-#,0", 999.5, "1.000"},
    FloatCase{"#,0;-#,0", -0.4, "0"},
    FloatCase{"#,0.00;-#,0.00", 1234.5, "1.234,50"},
    FloatCase{"#,0.00;-#,0.00", -98765.432, "-98.765,43"},
    FloatCase{"#,0.00;-#,0.00", 0.005, "0,01"},
    FloatCase{"#,0.00;-#,0.00", -0.001, "0,00"},
    FloatCase{"#,0.00;-#,0.00", -0.005, "-0,01"},
    FloatCase{"#,0.00", 2.675, "2,68"},
    FloatCase{"#,0.00", -1.005, "-1,01"},
    FloatCase{"#,0.00", 1.0049999, "1,00"},
    FloatCase{"#,0.00", 999999.995, "1.000.000,00"},
    FloatCase{"#,0.00", 0.1 + 0.2, "0,30"},
    FloatCase{"#,0.00", 1e20, "100.000.000.000.000.000.000,00"},
    // Whole numbers and short decimals: printed from their shortest decimal form, which
    // for one of at most 15 digits is the decimal itself; longer ones, and whole numbers
    // past 2^53, are the shortest form that reads back as the same double.
    FloatCase{"0", 9007199254740991.0, "9007199254740991"},
    FloatCase{"#,0", 9007199254740992.0, "9.007.199.254.740.992"},
    FloatCase{"#,0", 123456789012345678.0, "123.456.789.012.345.680"},
    FloatCase{"0.00", 1000000, "1000000,00"},
    FloatCase{"#,0;-#,0", -100, "-100"},
    FloatCase{"#,0;-#,0", -0.0, "0"},
    FloatCase{"#,0.0000", 12345678901.2345, "12.345.678.901,2345"},
    FloatCase{"#,0.0000", 123456789012.3456, "123.456.789.012,3456"},
    FloatCase{"#,0.00", 99999999999.99995, "100.000.000.000,00"},
    FloatCase{"0.00000", 1.23456, "1,23456"},
    FloatCase{"0.0000", 0.0001, "0,0001"},
    // Optional digits and decimals.
    FloatCase{"#.##", 0, ""},
    FloatCase{"#.##", 1, "1"},
    FloatCase{"#.##", 0.5, ",5"},
    FloatCase{"0.0#", 3.14159, "3,14"},
    FloatCase{"0.0#", 3.1, "3,1"},
    FloatCase{"000", 7, "007"},
    FloatCase{"00.000", -3.5, "-03,500"},
    FloatCase{".00", 12.5, "12,50"},
    // Literal text, plain and quoted.
    FloatCase{"Total:,0", 1234567, "Total:1.234.567"},
    FloatCase{"Total:,0", -12, "-Total:12"},
    FloatCase{"'Peso: '#,0.00' kg'", 1500.25, "Peso: 1.500,25 kg"},
    FloatCase{"\"#\"0", 5, "#5"},
    FloatCase{"0' ; '0", 12, "1 ; 2"},
    // Sections: positive; negative; zero.
    FloatCase{"0.00;(0.00);zero", 1.5, "1,50"},
    FloatCase{"0.00;(0.00);zero", -1.5, "(1,50)"},
    FloatCase{"0.00;(0.00);zero", 0, "zero"},
    FloatCase{"0.00;(0.00);zero", -0.001, "zero"},
    FloatCase{"0.00;(0.00);zero", 0.004, "zero"},
    FloatCase{"0.00;;zero", -2, "-2,00"},
    FloatCase{"0;neg0;zero;extra", -3, "neg3"},
    // Not numbers.
    FloatCase{"#,0", std::numeric_limits<double>::infinity(), "INF"},
    FloatCase{"#,0", -std::numeric_limits<double>::infinity(), "-INF"},
    FloatCase{"#,0", std::numeric_limits<double>::quiet_NaN(), "NAN"}));

TEST(FormatFloat, usesTheSeparatorsOfTheSettingsGiven)
{
    FormatSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(formatFloat(QStringLiteral("#,0.00;-#,0.00"), -1234567.891, us), QStringLiteral("-1,234,567.89"));

    FormatSettings &current = formatSettings();
    const FormatSettings saved = current;
    current = us;
    EXPECT_EQ(formatFloat(QStringLiteral("#,0.0"), 1234.56), QStringLiteral("1,234.6"));
    current = saved;
}

TEST(FormatFloat, emptyPatternGivesThePlainNumber)
{
    EXPECT_EQ(formatFloat(QString(), 1234.5, FormatSettings()), QStringLiteral("1234,5"));
}

TEST(FormatFloat, scientificPatternsAreRefusedRatherThanMisprinted)
{
    EXPECT_THROW(formatFloat(QStringLiteral("0.00E+00"), 12345, FormatSettings()), ConversionError);
    // Every time, and only for the values that need the section: patterns are scanned once.
    const QString negativeScientific = QStringLiteral("0.00;0.0E+0");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(formatFloat(negativeScientific, 2.5, FormatSettings()), QStringLiteral("2,50"));
        EXPECT_THROW(formatFloat(negativeScientific, -2.5, FormatSettings()), ConversionError);
        EXPECT_THROW(formatFloat(QStringLiteral("0.00E+00"), 1, FormatSettings()), ConversionError);
    }
}

} // namespace
