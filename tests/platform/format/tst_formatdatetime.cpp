#include "formatting.h"

#include <string>

#include <gtest/gtest.h>

#include "qstringprinter.h"

using namespace korax::format;

namespace {

struct DayCase
{
    double value;
    QDateTime expected;
};

void PrintTo(const DayCase &c, std::ostream *os)
{
    *os << c.value;
}

class DayCountTest : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(DayCountTest, convertsBothWays)
{
    const DayCase &c = GetParam();
    EXPECT_EQ(toDateTime(c.value), c.expected) << c.value;
    EXPECT_EQ(toDate(c.value), c.expected.date());
    EXPECT_DOUBLE_EQ(fromDateTime(c.expected), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, DayCountTest, ::testing::Values(
    DayCase{0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
    DayCase{0.125, QDateTime(QDate(1899, 12, 30), QTime(3, 0))},
    DayCase{1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0))},
    DayCase{2, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
    DayCase{-1, QDateTime(QDate(1899, 12, 29), QTime(0, 0))},
    DayCase{-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    DayCase{-2.75, QDateTime(QDate(1899, 12, 28), QTime(18, 0))},
    DayCase{46006.75, QDateTime(QDate(2025, 12, 15), QTime(18, 0))}));

TEST(DayCount, roundsToTheMillisecondAndCarriesIntoTheNextDay)
{
    EXPECT_EQ(toDateTime(1.0 - 1e-10), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_EQ(toDateTime(-2.0 + 1e-10), QDateTime(QDate(1899, 12, 28), QTime(0, 0)));
    EXPECT_EQ(toTime(0.5 + 0.4 / 86400000.0), QTime(12, 0));
    EXPECT_THROW(toDate(std::numeric_limits<double>::quiet_NaN()), ConversionError);
}

TEST(DayCount, aDayCountOutsideTheDatesIsAConversionError)
{
    for (const double value : {1e300, -1e300, 2958466.0, -2414984.0, std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(toDateTime(value), ConversionError) << value;
        EXPECT_THROW(formatDateTime(QStringLiteral("dd/mm/yyyy"), value), ConversionError) << value;
    }
    EXPECT_EQ(toDate(2958465.99), QDate(9999, 12, 31));
}

struct DateTimeCase
{
    const char *pattern;
    QDateTime when;
    const char *expected;
};

void PrintTo(const DateTimeCase &c, std::ostream *os)
{
    *os << c.pattern << " at " << c.when.toString(Qt::ISODate).toStdString();
}

class FormatDateTimeTest : public ::testing::TestWithParam<DateTimeCase>
{
};

TEST_P(FormatDateTimeTest, printsThePattern)
{
    const DateTimeCase &c = GetParam();
    FormatSettings settings;
    EXPECT_EQ(formatDateTime(QString::fromUtf8(c.pattern), fromDateTime(c.when), settings),
              QString::fromUtf8(c.expected)) << c.pattern;
}

const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
const QDateTime morning(QDate(2024, 11, 25), QTime(9, 30));

INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTimeTest, ::testing::Values(
    DateTimeCase{"dd/mm/yyyy", afternoon, "05/03/2024"},
    DateTimeCase{"dd/mm/yyyy hh:nn", afternoon, "05/03/2024 14:07"},
    DateTimeCase{"dd/mm/yyyy hh:mm", afternoon, "05/03/2024 14:07"},
    DateTimeCase{"hh:mm mm", afternoon, "14:07 03"},
    DateTimeCase{"HH:MM:SS", afternoon, "14:07:09"},
    DateTimeCase{"hh:nn", morning, "09:30"},
    DateTimeCase{"d/m/yy h:n:s.zzz", afternoon, "5/3/24 14:7:9.045"},
    DateTimeCase{"h:nn am/pm", afternoon, "2:07 pm"},
    DateTimeCase{"h:nn AM/PM", morning, "9:30 AM"},
    DateTimeCase{"hh a/p", afternoon, "02 p"},
    DateTimeCase{"h ampm", afternoon, "2 PM"},
    DateTimeCase{"ddd dd mmm", afternoon, "ter 05 mar"},
    DateTimeCase{"dddd, d 'de' mmmm", morning, "segunda-feira, 25 de novembro"},
    DateTimeCase{"ddddd t", afternoon, "05/03/2024 14:07"},
    DateTimeCase{"tt", afternoon, "14:07:09"},
    DateTimeCase{"\"dia\" dd", afternoon, "dia 05"},
    DateTimeCase{"c", morning, "25/11/2024 09:30:00"},
    DateTimeCase{"c", QDateTime(QDate(2024, 11, 25), QTime(0, 0)), "25/11/2024"},
    DateTimeCase{"dd/mm/yyyy", QDateTime(QDate(1899, 12, 29), QTime(6, 0)), "29/12/1899"}));

// Characters that are no date letter print as themselves however long their run.
INSTANTIATE_TEST_SUITE_P(Runs, FormatDateTimeTest, ::testing::Values(
    DateTimeCase{"0000 dd", afternoon, "0000 05"},
    DateTimeCase{"##.## EEE", afternoon, "##.## EEE"},
    DateTimeCase{"\"\"dd\"\"", afternoon, "05"},
    DateTimeCase{"''''yy", afternoon, "24"},
    DateTimeCase{"'a''b'dd", afternoon, "ab05"},
    DateTimeCase{"ee yyy", afternoon, "ee 2024"}));

std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(FormatDateTime, aNestedFormatNamedManyTimesPrintsEachTime)
{
    FormatSettings settings;
    const double when = fromDateTime(morning);
    struct Case
    {
        const char *shortDate;
        std::string pattern;
        std::string expected;
    } cases[] = {
        {"dd/mm/yyyy", repeated("c|", 300), repeated("25/11/2024 09:30:00|", 300)},
        {"dd/mm/yyyy", repeated("ddddd t ", 200), repeated("25/11/2024 09:30 ", 200)},
        // A short date that names itself is read two levels deep, then stops.
        {"[c]", "c c", "[[ ] 09:30:00] 09:30:00 [[ ] 09:30:00] 09:30:00"},
        {"yy-c", repeated("ddddd|", 3), repeated("24-24-  09:30:00|", 3)},
    };
    for (const Case &c : cases) {
        settings.shortDateFormat = QString::fromUtf8(c.shortDate);
        EXPECT_EQ(formatDateTime(QString::fromStdString(c.pattern), when, settings),
                  QString::fromStdString(c.expected))
            << c.shortDate << " / " << c.pattern.substr(0, 20);
    }
}

TEST(FormatDateTime, aTextPastTheLimitIsAConversionError)
{
    FormatSettings settings;
    const double when = fromDateTime(afternoon);
    const QString longest(kMaxFormattedDateTime, QLatin1Char('x'));
    EXPECT_EQ(formatDateTime(longest, when, settings), longest);
    EXPECT_THROW(formatDateTime(longest + QLatin1Char('x'), when, settings), ConversionError);
    // Short patterns whose nested formats multiply: 200 x 200 x 200 times the time of day,
    // 1000 long dates of 1000 day names.
    settings.shortDateFormat = QString(200, QLatin1Char('c'));
    EXPECT_THROW(formatDateTime(settings.shortDateFormat, when, settings), ConversionError);
    settings.longDateFormat = QString::fromStdString(repeated("dddd ", 200));
    EXPECT_THROW(formatDateTime(QString::fromStdString(repeated("dddddd ", 1000)), when, settings),
                 ConversionError);
}

TEST(FormatDateTime, separatorsComeFromTheSettings)
{
    FormatSettings settings;
    settings.dateSeparator = QLatin1Char('.');
    settings.timeSeparator = QLatin1Char('h');
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), fromDateTime(morning), settings),
              QStringLiteral("25.11.2024 09h30"));
}

TEST(DateTimeToString, showsTheTimeOnlyWhenItIsNotMidnight)
{
    FormatSettings settings;
    EXPECT_EQ(dateTimeToString(45000, settings), QStringLiteral("15/03/2023"));
    EXPECT_EQ(dateTimeToString(45000.125, settings), QStringLiteral("15/03/2023 03:00:00"));
    settings.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(dateTimeToString(45000, settings), QStringLiteral("2023-03-15"));
    EXPECT_EQ(formatDateTime(QString(), 45000.5, settings), QStringLiteral("2023-03-15 12:00:00"));
}

} // namespace
