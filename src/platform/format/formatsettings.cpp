#include "formatsettings.h"

#include "localepatterns.h"

#include <QLocale>

namespace korax::format {

FormatSettings &formatSettings()
{
    static FormatSettings settings;
    return settings;
}

namespace {

QChar firstCharOr(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.front();
}

} // namespace

FormatSettings settingsFromLocale()
{
    return settingsFromLocale(QLocale::system());
}

FormatSettings settingsFromLocale(const QLocale &locale)
{
    FormatSettings s;
    s.decimalSeparator = firstCharOr(locale.decimalPoint(), QLatin1Char('.'));
    // A locale without grouping (or grouping with the decimal mark) keeps a distinct default.
    QChar group = firstCharOr(locale.groupSeparator(), QLatin1Char(' '));
    if (group == s.decimalSeparator)
        group = s.decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    s.thousandSeparator = group;

    const QString qtShortDate = locale.dateFormat(QLocale::ShortFormat);
    s.dateSeparator = dateSeparatorOf(qtShortDate, s.dateSeparator);
    s.timeSeparator = timeSeparatorOf(locale.timeFormat(QLocale::ShortFormat), s.timeSeparator);
    const QChar ds = s.dateSeparator;
    const QChar ts = s.timeSeparator;
    s.shortDateFormat = delphiPattern(qtShortDate, ds, ts);
    s.longDateFormat = delphiPattern(locale.dateFormat(QLocale::LongFormat), ds, ts);
    s.shortTimeFormat = delphiPattern(locale.timeFormat(QLocale::ShortFormat), ds, ts);
    s.longTimeFormat = delphiPattern(locale.timeFormat(QLocale::LongFormat), ds, ts);
    s.timeAMString = locale.amText();
    s.timePMString = locale.pmText();
    for (int m = 1; m <= 12; ++m) {
        s.shortMonthNames[m - 1] = locale.monthName(m, QLocale::ShortFormat);
        s.longMonthNames[m - 1] = locale.monthName(m, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d; // Qt counts Monday as 1, Sunday as 7
        s.shortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.longDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    return s;
}

} // namespace korax::format
