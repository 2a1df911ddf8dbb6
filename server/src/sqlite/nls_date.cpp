/*
 * Turns dates held as day counts, with 30/12/1899 as day 0 and the time of day as the fraction,
 * into text and back under an Oracle-style date model. The DateFormat constructor splits the model
 * once into m_elements, which render and parse both walk in order. render works out the calendar
 * fields before its walk; parse gathers them during the walk and settles the clock and the day
 * after the last element, because elements may come in any order. Both rely on the two civil-day
 * conversions and on checkedDate for the range. Failures are thrown as OraFailure.
 */
#include "nls_date.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace korax::server::sqlite {

namespace {

// Used only for reading: parse matches these English names, while render takes its names from the
// DateLanguage it is given. The first three letters differ between all entries, here and in kDays,
// which parse relies on for abbreviations.
constexpr const char *kMonths[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                   "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr const char *kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
// Day count of 1970-01-01 is 25569; of 0000-03-01 in the civil algorithm below it is offset.
constexpr long long kEpochOffset = 25569;
// Julian day (J) of day count 0, 30/12/1899.
constexpr long long kJulianOffset = 2415019;

// Only s is folded, so prefix must be given in upper case.
bool startsWithCi(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// Writes v with at least width digits, zero-filled. The sign comes first and is not counted: -5 at
// width 4 is "-0005".
void appendNumber(std::string &out, long long v, int width)
{
    char buf[24];
    int n = 0;
    const bool negative = v < 0;
    // Negating in unsigned arithmetic keeps the smallest long long from overflowing.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Digits come out lowest first and are written back in reverse below; the do-while form makes
    // 0 yield one digit.
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        out += '-';
    for (int i = n; i < width; ++i)
        out += '0';
    while (n > 0)
        out += buf[--n];
}

// The word has to arrive in upper case, because case 0 copies it unchanged and the other cases
// only lower letters.
void appendWord(std::string &out, const char *word, size_t len, int letterCase, size_t padTo)
{
    for (size_t i = 0; i < len; ++i) {
        char c = word[i];
        if (letterCase == 2 || (letterCase == 1 && i > 0))
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out += c;
    }
    for (size_t i = len; i < padTo; ++i)
        out += ' ';
}

// A month's or day's name as the element's letters ask (0 upper, 1 capitalised, 2 lower),
// blanks after it up to padTo characters.
void appendName(std::string &out, const DateLanguage::Name &name, int letterCase, int padTo)
{
    const size_t at = out.size();
    out += letterCase == 0 ? name.upper : name.lower;
    if (letterCase == 1 && out.size() > at)
        out[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[at])));
    // The width is counted in characters, not bytes, so names with multi-byte letters still line
    // up.
    for (int i = characterCount(letterCase == 0 ? name.upper : name.lower); i < padTo; ++i)
        out += ' ';
}

} // namespace

// Howard Hinnant's civil-from-days, shifted to the 1899-12-30 epoch.
void civilFromDays(long long days, int &year, int &month, int &day)
{
    // z counts days from 1 March of year 0. Starting years in March puts the leap day at the end
    // of the year, so month lengths follow one formula. Day 25569 gives z = 719468, era 4, yoe
    // 369, doy 306 and mp 10, which is 1 January 1970.
    long long z = days - kEpochOffset + 719468;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for
    // negative z, so doe stays between 0 and 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one back.
    year = static_cast<int>(y + (month <= 2));
}

// The inverse of civilFromDays, with the same March-based years and eras. 30/12/1899 gives era 4,
// yoe 299, doy 304 and doe 109511, which comes to 0. The day is not checked against the month, so
// callers that need that use daysInMonth first.
long long daysFromCivil(int year, int month, int day)
{
    const long long y = year - (month <= 2);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468 + kEpochOffset;
}

// Returns its argument so that it can wrap a result, as in parse. The first day is included and 1
// January 10000 is not; the negated test also refuses NaN.
double checkedDate(double days)
{
    static const double first = static_cast<double>(daysFromCivil(-4712, 1, 1));
    static const double pastLast = static_cast<double>(daysFromCivil(10000, 1, 1));
    if (!(days >= first && days < pastLast))
        throw OraFailure{Ora::YearOutOfRange};
    return days;
}

// The month must be 1 to 12, since it indexes the table. Century years are leap only when
// divisible by 400: 1900 has 28 days in February, 2000 has 29.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

// Cuts the model from left to right into elements, and the first matching test wins. Longer codes
// must therefore stay ahead of their own prefixes: SSSSS before SS, MONTH before MON, DDD before
// DD before D, HH24 before HH.
DateFormat::DateFormat(std::string_view model) : m_model(model)
{
    size_t i = 0;
    // The first two letters decide the case of a name: "MONTH" is Upper, "Month" is Capital and
    // "month" is Lower.
    auto caseOf = [&](size_t at) {
        const bool first = std::isupper(static_cast<unsigned char>(model[at]));
        const bool second = at + 1 < model.size() && std::isupper(static_cast<unsigned char>(model[at + 1]));
        return first ? (second ? Case::Upper : Case::Capital) : Case::Lower;
    };
    // Also moves i past the code, so each branch has to pass the exact length it matched.
    // caseOf(i) is an argument and so is evaluated before i moves.
    auto add = [&](Kind k, size_t len, Case c = Case::Upper) {
        m_elements.push_back(Element{k, c, {}});
        i += len;
    };
    while (i < model.size()) {
        const std::string_view rest = model.substr(i);
        const char c = model[i];
        if (c == '"') {
            const size_t close = model.find('"', i + 1);
            // A quote without its partner is a format error; otherwise the text between the quotes
            // becomes one literal without them.
            if (close == std::string_view::npos)
                throw OraFailure{Ora::DateFormatNotRecognized};
            m_elements.push_back(Element{Kind::Literal, Case::Upper, std::string(model.substr(i + 1, close - i - 1))});
            i = close + 1;
        } else if (!std::isalpha(static_cast<unsigned char>(c))) {
            // Each character outside quotes that is not a letter becomes a literal of its own, so
            // "--" makes two elements.
            m_elements.push_back(Element{Kind::Literal, Case::Upper, std::string(1, c)});
            ++i;
        } else if (startsWithCi(rest, "FM")) add(Kind::FillMode, 2);
        else if (startsWithCi(rest, "SSSSS")) add(Kind::SecondsOfDay, 5);
        else if (startsWithCi(rest, "IYYY")) add(Kind::IsoYear4, 4);
        else if (startsWithCi(rest, "IW")) add(Kind::IsoWeek, 2);
        else if (startsWithCi(rest, "WW")) add(Kind::YearWeek, 2);
        else if (startsWithCi(rest, "Q")) add(Kind::Quarter, 1);
        else if (startsWithCi(rest, "J")) add(Kind::Julian, 1);
        else if (startsWithCi(rest, "MONTH")) add(Kind::MonthName, 5, caseOf(i));
        else if (startsWithCi(rest, "MON")) add(Kind::MonthAbbr, 3, caseOf(i));
        else if (startsWithCi(rest, "MM")) add(Kind::Month, 2);
        else if (startsWithCi(rest, "MI")) add(Kind::Minute, 2);
        else if (startsWithCi(rest, "DAY")) add(Kind::DayName, 3, caseOf(i));
        else if (startsWithCi(rest, "DDD")) add(Kind::DayOfYear, 3);
        else if (startsWithCi(rest, "DD")) add(Kind::Day, 2);
        else if (startsWithCi(rest, "DY")) add(Kind::DayAbbr, 2, caseOf(i));
        else if (startsWithCi(rest, "D")) add(Kind::DayOfWeek, 1);
        else if (startsWithCi(rest, "YYYY")) add(Kind::Year4, 4);
        else if (startsWithCi(rest, "YY")) add(Kind::Year2, 2);
        else if (startsWithCi(rest, "RRRR")) add(Kind::RYear4, 4);
        else if (startsWithCi(rest, "RR")) add(Kind::RYear2, 2);
        else if (startsWithCi(rest, "HH24")) add(Kind::Hour24, 4);
        else if (startsWithCi(rest, "HH12")) add(Kind::Hour12, 4);
        else if (startsWithCi(rest, "HH")) add(Kind::Hour12, 2);
        else if (startsWithCi(rest, "SS")) add(Kind::Second, 2);
        else if (startsWithCi(rest, "AM") || startsWithCi(rest, "PM")) add(Kind::Meridian, 2, caseOf(i));
        else if (startsWithCi(rest, "A.M.") || startsWithCi(rest, "P.M.")) add(Kind::Meridian, 4, caseOf(i));
        else
            throw OraFailure{Ora::DateFormatNotRecognized};
    }
}

// Appends to out and leaves what is already there. FM state is local to the call, so one
// DateFormat can render many values.
void DateFormat::render(double value, std::string &out, const DateLanguage &language) const
{
    checkedDate(value);
    // Oracle dates hold whole seconds.
    long long seconds = std::llround(value * 86400.0);
    // Rounds down for negative values too, so the time of day stays between 0 and 86399. For -0.25
    // the seconds are -21600, days is -1 and secOfDay 64800: 18:00 on 29/12/1899.
    long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long secOfDay = seconds - days * 86400;
    int y, m, d;
    civilFromDays(days, y, m, d);
    const int hour = static_cast<int>(secOfDay / 3600);
    const int minute = static_cast<int>(secOfDay / 60 % 60);
    const int second = static_cast<int>(secOfDay % 60);
    // Sunday is 0 and Saturday 6. Day 0 gives -1 % 7 = -1, then 6; adding 7 keeps the index from
    // going negative for early dates.
    const int weekday = static_cast<int>(((days - 1) % 7 + 7) % 7);  // 30/12/1899 was a Saturday
    // ISO weeks start on Monday; week 1 holds the year's first Thursday.
    const long long thursday = days - (weekday + 6) % 7 + 3;
    int isoYear, unusedMonth, unusedDay;
    civilFromDays(thursday, isoYear, unusedMonth, unusedDay);
    const long long isoWeek = (thursday - daysFromCivil(isoYear, 1, 1)) / 7 + 1;
    bool fill = false;
    for (const Element &e : m_elements) {
        // The cast relies on Case having the values appendName expects: 0 upper, 1 capitalised, 2
        // lower.
        const int lc = static_cast<int>(e.letterCase);
        switch (e.kind) {
        case Kind::Literal: out += e.literal; break;
        // Each FM flips the setting for the elements after it. While fill is true, numbers lose
        // their leading zeros and names their trailing blanks.
        case Kind::FillMode: fill = !fill; break;
        case Kind::Day: appendNumber(out, d, fill ? 1 : 2); break;
        case Kind::Month: appendNumber(out, m, fill ? 1 : 2); break;
        case Kind::MonthAbbr: appendName(out, language.monthAbbreviations[m - 1], lc, 0); break;
        case Kind::MonthName: appendName(out, language.months[m - 1], lc, fill ? 0 : language.monthWidth); break;
        case Kind::DayAbbr: appendName(out, language.dayAbbreviations[weekday], lc, 0); break;
        case Kind::DayName: appendName(out, language.days[weekday], lc, fill ? 0 : language.dayWidth); break;
        case Kind::DayOfWeek: appendNumber(out, weekday + 1, 1); break;
        case Kind::DayOfYear: appendNumber(out, days - daysFromCivil(y, 1, 1) + 1, fill ? 1 : 3); break;
        case Kind::Year4:
        case Kind::RYear4: appendNumber(out, y, fill ? 1 : 4); break;
        case Kind::Year2:
        // The extra 100 keeps the two digits from being negative when the year is.
        case Kind::RYear2: appendNumber(out, ((y % 100) + 100) % 100, fill ? 1 : 2); break;
        case Kind::Hour24: appendNumber(out, hour, fill ? 1 : 2); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        case Kind::Hour12: appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, fill ? 1 : 2); break;
        case Kind::Minute: appendNumber(out, minute, fill ? 1 : 2); break;
        case Kind::Second: appendNumber(out, second, fill ? 1 : 2); break;
        case Kind::Meridian: appendWord(out, hour < 12 ? "AM" : "PM", 2, lc, 0); break;
        case Kind::IsoWeek: appendNumber(out, isoWeek, fill ? 1 : 2); break;
        case Kind::IsoYear4: appendNumber(out, isoYear, fill ? 1 : 4); break;
        // These weeks run from 1 January whatever weekday it is: 1 to 7 January are week 1, and 8
        // January gives 7 / 7 + 1 = 2.
        case Kind::YearWeek: appendNumber(out, (days - daysFromCivil(y, 1, 1)) / 7 + 1, fill ? 1 : 2); break;
        case Kind::Quarter: appendNumber(out, (m - 1) / 3 + 1, 1); break;
        // 1 January 1970 gives 25569 + 2415019 = 2440588.
        case Kind::Julian: appendNumber(out, days + kJulianOffset, fill ? 1 : 7); break;
        case Kind::SecondsOfDay: appendNumber(out, secOfDay, fill ? 1 : 5); break;
        }
    }
}

// Fields the model does not name fall back to the current year and month, day 1 and midnight, with
// today supplying the year and month. When a field appears twice, the later element wins.
double DateFormat::parse(std::string_view text, double today) const
{
    int ty, tm, td;
    civilFromDays(static_cast<long long>(std::floor(today)), ty, tm, td);
    int year = ty, month = tm, day = 1, hour = 0, minute = 0, second = 0, dayOfYear = 0;
    bool pm = false, hasMeridian = false, twelveHour = false;
    // -1 marks both as not given, because 0 is a valid count of seconds.
    long long julian = -1, secondsOfDay = -1;
    size_t p = 0;
    auto skipSpaces = [&] {
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
    };
    // Reads at most maxDigits digits, which lets "20240131" split correctly under YYYYMMDD. It
    // also returns how many digits were read, so the year elements can tell "24" from "2024".
    auto number = [&](size_t maxDigits, bool allowSign = false) {
        skipSpaces();
        if (p >= text.size())
            throw OraFailure{Ora::InputTooShort};
        bool negative = false;
        if (allowSign && (text[p] == '-' || text[p] == '+')) {
            negative = text[p] == '-';
            ++p;
        }
        if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p])))
            throw OraFailure{Ora::NonNumericCharacter};
        long long v = 0;
        size_t n = 0;
        while (p < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[p]))) {
            v = v * 10 + (text[p] - '0');
            ++p;
            ++n;
        }
        return std::make_pair(negative ? -v : v, n);
    };
    // Tries the full name, then its first three letters, so MON and MONTH accept the same input.
    // Running out of text is reported as too short, not as a wrong name.
    auto word = [&](const char *const *names, int count, bool abbreviated, Ora code) {
        skipSpaces();
        for (int k = 0; k < count; ++k) {
            const std::string_view full(names[k]);
            if (!abbreviated && startsWithCi(text.substr(p), full)) {
                p += full.size();
                return k;
            }
            if (startsWithCi(text.substr(p), full.substr(0, 3))) {
                p += 3;
                // Oracle also accepts the full name where the abbreviation is asked
                if (startsWithCi(text.substr(p), full.substr(3)))
                    p += full.size() - 3;
                return k;
            }
        }
        if (p >= text.size())
            throw OraFailure{Ora::InputTooShort};
        throw OraFailure{code};
    };
    for (const Element &e : m_elements) {
        switch (e.kind) {
        case Kind::FillMode: break;
        case Kind::Literal: {
            // Any punctuation in the input matches punctuation in the model.
            skipSpaces();
            bool allSpace = true;
            for (char c : e.literal)
                allSpace = allSpace && std::isspace(static_cast<unsigned char>(c));
            // Blanks in the model need no counterpart in the input, since blanks there are skipped
            // before every element anyway.
            if (allSpace)
                break;
            if (p >= text.size())
                throw OraFailure{Ora::InputTooShort};
            // Oracle lets the input omit punctuation before a number.
            if (std::isdigit(static_cast<unsigned char>(text[p])))
                break;
            if (std::isalpha(static_cast<unsigned char>(text[p])))
                throw OraFailure{Ora::LiteralDoesNotMatchFormat};
            // One literal takes the whole run of punctuation. If the model has more literals, they
            // then find the digit that follows and accept it as omitted punctuation.
            while (p < text.size() && !std::isalnum(static_cast<unsigned char>(text[p]))
                   && !std::isspace(static_cast<unsigned char>(text[p])))
                ++p;
            break;
        }
        case Kind::Day: day = static_cast<int>(number(2).first);
            // Only a first limit: the true length of the month is checked after the loop, when
            // month and year are both known.
            if (day < 1 || day > 31)
                throw OraFailure{Ora::InvalidDayOfMonth};
            break;
        case Kind::Month: month = static_cast<int>(number(2).first);
            if (month < 1 || month > 12)
                throw OraFailure{Ora::InvalidMonth};
            break;
        case Kind::MonthAbbr:
        case Kind::MonthName:
            month = word(kMonths, 12, false, Ora::InvalidMonth) + 1;
            break;
        case Kind::DayAbbr:
        case Kind::DayName: word(kDays, 7, false, Ora::InvalidDayOfWeek); break;
        case Kind::DayOfWeek: number(1); break;
        case Kind::DayOfYear: dayOfYear = static_cast<int>(number(3).first);
            if (dayOfYear < 1 || dayOfYear > 366)
                throw OraFailure{Ora::InvalidDayOfYear};
            break;
        case Kind::Year4:
        case Kind::RYear4: {
            const auto [v, n] = number(4, true);
            year = static_cast<int>(v);
            // One or two digits under RRRR are completed around a fixed split at 50: "24" is 2024
            // and "99" is 1999. Longer input is taken as written.
            if (e.kind == Kind::RYear4 && n <= 2)
                year = v < 50 ? 2000 + static_cast<int>(v) : 1900 + static_cast<int>(v);
            if (year == 0 || year < -4713 || year > 9999)
                throw OraFailure{Ora::YearOutOfRange};
            break;
        }
        case Kind::Year2:
        case Kind::RYear2: {
            const auto [v, n] = number(4);
            // More than two digits are taken as the full year. Otherwise YY uses the century of
            // today, so "99" read in 2024 is 2099, while RR splits at 50 and gives 1999.
            if (n > 2)
                year = static_cast<int>(v);
            else if (e.kind == Kind::Year2)
                year = ty / 100 * 100 + static_cast<int>(v);
            else
                year = v < 50 ? 2000 + static_cast<int>(v) : 1900 + static_cast<int>(v);
            if (year == 0)
                throw OraFailure{Ora::YearOutOfRange};
            break;
        }
        case Kind::Hour24: hour = static_cast<int>(number(2).first);
            // Only the upper bound needs a test, because number refuses a sign here; the same
            // holds for minutes, seconds and SSSSS.
            if (hour > 23)
                throw OraFailure{Ora::Hour24OutOfRange};
            break;
        case Kind::Hour12: hour = static_cast<int>(number(2).first);
            twelveHour = true;
            if (hour < 1 || hour > 12)
                throw OraFailure{Ora::Hour12OutOfRange};
            break;
        case Kind::Minute: minute = static_cast<int>(number(2).first);
            if (minute > 59)
                throw OraFailure{Ora::MinutesOutOfRange};
            break;
        case Kind::Second: second = static_cast<int>(number(2).first);
            if (second > 59)
                throw OraFailure{Ora::SecondsOutOfRange};
            break;
        case Kind::Meridian: {
            skipSpaces();
            const std::string_view rest = text.substr(p);
            hasMeridian = true;
            // Either spelling is accepted whichever one the model uses.
            if (startsWithCi(rest, "A.M.") || startsWithCi(rest, "P.M.")) {
                pm = std::toupper(static_cast<unsigned char>(rest[0])) == 'P';
                p += 4;
            } else if (startsWithCi(rest, "AM") || startsWithCi(rest, "PM")) {
                pm = std::toupper(static_cast<unsigned char>(rest[0])) == 'P';
                p += 2;
            } else {
                throw OraFailure{Ora::MeridianRequired};
            }
            break;
        }
        case Kind::Julian: julian = number(7).first;
            if (julian < 1 || julian > 5373484)
                throw OraFailure{Ora::JulianOutOfRange};
            break;
        case Kind::SecondsOfDay: secondsOfDay = number(5).first;
            if (secondsOfDay > 86399)
                throw OraFailure{Ora::SecondsOfDayOutOfRange};
            break;
        // weeks, quarters and ISO years do not say which day it is
        case Kind::IsoWeek:
        case Kind::IsoYear4:
        case Kind::YearWeek:
        case Kind::Quarter:
            throw OraFailure{Ora::FormatCodeNotForInput};
        }
    }
    skipSpaces();
    // Input left over after the last element is an error, except for blanks.
    if (p < text.size())
        throw OraFailure{Ora::DatePictureEnds};
    // Done after the loop because the AM or PM mark may come before the hour. Turning 12 into 0
    // first makes 12 AM hour 0, 12 PM hour 12 and 1 PM hour 13.
    if (twelveHour || hasMeridian) {
        if (hour == 12)
            hour = 0;
        if (pm)
            hour += 12;
    }
    // Seconds of the day replace hour, minute and second wherever they stood in the model: 45296
    // becomes 12:34:56.
    if (secondsOfDay >= 0) {
        hour = static_cast<int>(secondsOfDay / 3600);
        minute = static_cast<int>(secondsOfDay / 60 % 60);
        second = static_cast<int>(secondsOfDay % 60);
    }
    long long days;
    // A Julian day decides the date alone, ahead of the day of the year, which in turn goes ahead
    // of month and day.
    if (julian >= 0) {
        days = julian - kJulianOffset;
    } else if (dayOfYear > 0) {
        // Day 60 of 2024 is 1 January plus 59 days, which is 29 February.
        days = daysFromCivil(year, 1, 1) + dayOfYear - 1;
    } else {
        if (day > daysInMonth(year, month))
            throw OraFailure{Ora::DateNotValidForMonth};
        days = daysFromCivil(year, month, day);
    }
    // The time is added as a positive fraction even before day 0, which matches the way render
    // rounds down: 18:00 on day -1 is -0.25.
    return checkedDate(static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0);
}

} // namespace korax::server::sqlite
