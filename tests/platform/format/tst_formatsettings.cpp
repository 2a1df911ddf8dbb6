/*
 * Checks how format settings are derived from a Qt locale. Qt's date and time formats are first
 * translated into the pattern language of formatDateTime, and the first test checks that step
 * alone. The next one builds settings for three locales and compares the printed result with Qt's
 * own output for the same locale.
 */
#include "formatsettings.h"
#include "formatting.h"
#include "localepatterns.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "qstringprinter.h"

using namespace korax::format;

namespace {

TEST(LocalePatterns, translatesQtFormatsToThePatternLanguage)
{
    struct Case { const char *qt; char dateSep; const char *expected; };
    // Qt writes the month MM and the minute mm; here they become mm and nn, so the two stay apart.
    // The locale's own date separator becomes '/', the placeholder. The time zone t is dropped
    // with the space before it, and letters that Qt does not know, such as EEE, are kept as quoted
    // text.
    const Case cases[] = {
        {"dd/MM/yyyy", '/', "dd/mm/yyyy"},
        {"dd.MM.yy", '.', "dd/mm/yy"},
        {"M/d/yy", '/', "m/d/yy"},
        {"HH:mm:ss", '/', "hh:nn:ss"},
        {"h:mm AP", '/', "h:nn ampm"},
        {"HH:mm:ss t", '/', "hh:nn:ss"},
        {"dddd, d 'de' MMMM 'de' yyyy", '/', "dddd, d \"de\" mmmm \"de\" yyyy"},
        {"EEE dd.MM.", '.', "\"EEE\" dd/mm/"},
        {"yyyy-MM-dd", '-', "yyyy/mm/dd"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(delphiPattern(QString::fromUtf8(c.qt), QLatin1Char(c.dateSep), QLatin1Char(':')),
                  QString::fromUtf8(c.expected)) << c.qt;
    // The second argument differs from both expected answers, so the separator must have been read
    // from the format.
    EXPECT_EQ(dateSeparatorOf(QStringLiteral("dd.MM.yyyy"), QLatin1Char('/')), QLatin1Char('.'));
    EXPECT_EQ(dateSeparatorOf(QStringLiteral("yyyy-MM-dd"), QLatin1Char('/')), QLatin1Char('-'));
}

TEST(SettingsFromLocale, takesTheSeparatorsAndDatesOfTheLocale)
{
    struct Case { QLocale::Language language; QLocale::Territory territory; QChar decimal; QChar thousands; QChar dateSep; };
    // In the German row one character serves as thousands and date separator, so the two must be
    // kept as separate settings.
    const Case cases[] = {
        {QLocale::Portuguese, QLocale::Brazil, QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/')},
        {QLocale::English, QLocale::UnitedStates, QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/')},
        {QLocale::German, QLocale::Germany, QLatin1Char(','), QLatin1Char('.'), QLatin1Char('.')},
    };
    // Day and month are single digits and differ, so wrong padding or a swapped order shows.
    const QDate day(2024, 3, 5);
    for (const Case &c : cases) {
        const QLocale locale(c.language, c.territory);
        const FormatSettings s = settingsFromLocale(locale);
        const std::string name = locale.name().toStdString();
        EXPECT_EQ(s.decimalSeparator, c.decimal) << name;
        EXPECT_EQ(s.thousandSeparator, c.thousands) << name;
        EXPECT_EQ(s.dateSeparator, c.dateSep) << name;
        // Dates and times print the way the locale writes them.
        EXPECT_EQ(formatDateTime(s.shortDateFormat, fromDate(day), s), locale.toString(day, QLocale::ShortFormat)) << name;
        // Six d's stand for the long date format in the settings, and "t" below for the short time
        // format.
        EXPECT_EQ(formatDateTime(QStringLiteral("dddddd"), fromDate(day), s), locale.toString(day, QLocale::LongFormat)) << name;
        // An hour past noon tells a 12-hour locale from a 24-hour one.
        EXPECT_EQ(formatDateTime(QStringLiteral("t"), fromDateAndTime(day, QTime(15, 4, 5)), s),
                  locale.toString(QTime(15, 4, 5), QLocale::ShortFormat)) << name;
        EXPECT_EQ(formatFloat(QStringLiteral("#,0.00"), 1234.5, s),
                  QStringLiteral("1") + c.thousands + QStringLiteral("234") + c.decimal + QStringLiteral("50")) << name;
    }
}

TEST(SettingsFromLocale, theUsersLocaleIsTheSystemOne)
{
    const FormatSettings s = settingsFromLocale();
    // The expected value is read from the system, since it depends on the machine. The settings
    // hold one character, so only the first of Qt's string is compared.
    EXPECT_EQ(s.decimalSeparator, QLocale::system().decimalPoint().front());
}

} // namespace
