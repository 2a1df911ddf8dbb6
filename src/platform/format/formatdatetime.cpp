#include "formatting.h"

#include <optional>
#include <string>

namespace korax::format {

namespace {

// Grids format a date per painted cell: digits go straight in, no arg() parsing.
QString twoDigits(int n)
{
    if (n < 0 || n > 99)
        return QString::number(n);
    const QChar digits[2] = {QChar(u'0' + n / 10), QChar(u'0' + n % 10)};
    return QString(digits, 2);
}

int countRun(const QString &p, int pos)
{
    const QChar c = p[pos].toLower();
    int n = 1;
    while (pos + n < p.size() && p[pos + n].toLower() == c)
        ++n;
    return n;
}

// The letters whose run length picks the form ("d" to "dddddd", "yy" or "yyyy").
bool countsRun(QChar token)
{
    switch (token.unicode()) {
    case 'Y': case 'M': case 'N': case 'D': case 'H': case 'S': case 'Z': case 'T':
        return true;
    default:
        return false;
    }
}

bool startsWithCI(const QString &p, int pos, QLatin1String what)
{
    return QStringView(p).mid(pos).startsWith(what, Qt::CaseInsensitive);
}

// A pattern with an AM/PM marker shows hours on the 12-hour clock.
bool hasAmPm(const QString &p)
{
    QChar quote;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c.toLower() == QLatin1Char('a')
                   && (startsWithCI(p, i, QLatin1String("am/pm")) || startsWithCI(p, i, QLatin1String("a/p"))
                       || startsWithCI(p, i, QLatin1String("ampm")))) {
            return true;
        }
    }
    return false;
}

// The formats of the settings a pattern can name.
enum class Nested { ShortDate, LongDate, ShortTime, LongTime };
constexpr int kNestedKinds = 4;
constexpr int kLevels = 3;

class DateTimeWriter
{
public:
    DateTimeWriter(DayCount value, const FormatSettings &settings)
        : m_settings(settings), m_date(toDate(value)), m_time(toTime(value))
    {
        m_out.reserve(32);
    }

    void append(const QString &p, int level)
    {
        // Nested formats ("ddddd", "c", "t") go two levels deep, as patterns cannot loop.
        if (level >= kLevels)
            return;
        const bool twelveHour = hasAmPm(p);
        QChar lastToken = QLatin1Char(' ');
        for (int i = 0; i < p.size();) {
            const QChar c = p[i];
            QChar token = c.toUpper();
            if (token.isLetter() && token.unicode() < 128) {
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            // Only the letters that count their run look ahead: a long run of anything
            // else is read once.
            const int n = countsRun(token) ? countRun(p, i) : 1;
            checkLength();
            switch (token.unicode()) {
            case '\'':
            case '"': {
                const int end = p.indexOf(c, i + 1);
                m_out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
                i = end < 0 ? p.size() : end + 1;
                continue;
            }
            case 'Y':
                m_out += n <= 2 ? twoDigits(m_date.year() % 100) : QString::number(m_date.year());
                break;
            case 'M':
                appendMonth(n);
                break;
            case 'N':
                m_out += n == 1 ? QString::number(m_time.minute()) : twoDigits(m_time.minute());
                break;
            case 'D':
                appendDay(n, level);
                break;
            case 'H': {
                int hour = m_time.hour();
                if (twelveHour)
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                m_out += n == 1 ? QString::number(hour) : twoDigits(hour);
                break;
            }
            case 'S':
                m_out += n == 1 ? QString::number(m_time.second()) : twoDigits(m_time.second());
                break;
            case 'Z':
                m_out += n == 1 ? QString::number(m_time.msec()) : QStringLiteral("%1").arg(m_time.msec(), 3, 10, QLatin1Char('0'));
                break;
            case 'T':
                appendNested(n == 1 ? Nested::ShortTime : Nested::LongTime, level + 1);
                break;
            case 'C':
                appendNested(Nested::ShortDate, level + 1);
                if (m_time.msecsSinceStartOfDay() != 0) {
                    m_out += QLatin1Char(' ');
                    appendNested(Nested::LongTime, level + 1);
                }
                i += 1;
                continue;
            case 'A':
                i += appendAmPm(p, i, c);
                continue;
            case '/':
                m_out += m_settings.dateSeparator;
                i += 1;
                continue;
            case ':':
                m_out += m_settings.timeSeparator;
                i += 1;
                continue;
            default:
                m_out += c;
                i += 1;
                continue;
            }
            i += n;
        }
    }

    QString result()
    {
        checkLength();
        return m_out;
    }

private:
    const QString &format(Nested which) const
    {
        switch (which) {
        case Nested::ShortDate: return m_settings.shortDateFormat;
        case Nested::LongDate: return m_settings.longDateFormat;
        case Nested::ShortTime: return m_settings.shortTimeFormat;
        case Nested::LongTime: break;
        }
        return m_settings.longTimeFormat;
    }

    // A nested format gives the same text each time at the same level: it is written
    // once and copied after that, so a pattern that names it many times stays linear.
    void appendNested(Nested which, int level)
    {
        if (level >= kLevels)
            return;
        std::optional<QString> &known = m_nested[level][int(which)];
        if (known) {
            m_out += *known;
            return;
        }
        const qsizetype from = m_out.size();
        append(format(which), level);
        known = m_out.mid(from);
    }

    void checkLength() const
    {
        if (m_out.size() > kMaxFormattedDateTime)
            throw ConversionError("The date-time pattern gives a text longer than "
                                  + std::to_string(kMaxFormattedDateTime) + " characters");
    }

    void appendMonth(int n)
    {
        const int m = m_date.month();
        if (n <= 2)
            m_out += n == 1 ? QString::number(m) : twoDigits(m);
        else
            m_out += n == 3 ? m_settings.shortMonthNames.value(m - 1) : m_settings.longMonthNames.value(m - 1);
    }

    void appendDay(int n, int level)
    {
        const int weekday = m_date.dayOfWeek() % 7; // Sunday first
        switch (n) {
        case 1: m_out += QString::number(m_date.day()); break;
        case 2: m_out += twoDigits(m_date.day()); break;
        case 3: m_out += m_settings.shortDayNames.value(weekday); break;
        case 4: m_out += m_settings.longDayNames.value(weekday); break;
        case 5: appendNested(Nested::ShortDate, level + 1); break;
        default: appendNested(Nested::LongDate, level + 1); break;
        }
    }

    // Returns the count of pattern characters used.
    int appendAmPm(const QString &p, int i, QChar c)
    {
        const bool pm = m_time.hour() >= 12;
        if (startsWithCI(p, i, QLatin1String("am/pm"))) {
            const QString text = pm ? p.mid(i + 3, 2) : p.mid(i, 2);
            m_out += text;
            return 5;
        }
        if (startsWithCI(p, i, QLatin1String("a/p"))) {
            m_out += pm ? p[i + 2] : p[i];
            return 3;
        }
        if (startsWithCI(p, i, QLatin1String("ampm"))) {
            m_out += pm ? m_settings.timePMString : m_settings.timeAMString;
            return 4;
        }
        m_out += c;
        return 1;
    }

    const FormatSettings &m_settings;
    QDate m_date;
    QTime m_time;
    QString m_out;
    std::optional<QString> m_nested[kLevels][kNestedKinds];
};

} // namespace

QString formatDateTime(const QString &pattern, DayCount value, const FormatSettings &settings)
{
    DateTimeWriter writer(value, settings);
    writer.append(pattern.isEmpty() ? QStringLiteral("c") : pattern, 0);
    return writer.result();
}

QString dateTimeToString(DayCount value, const FormatSettings &settings)
{
    return formatDateTime(QStringLiteral("c"), value, settings);
}

} // namespace korax::format
