#pragma once

// Oracle date format models over day counts (0 = 30/12/1899, fraction = time):
// rendering (TO_CHAR, a DATE read as text) and reading (TO_DATE, a text compared
// with a DATE) with Oracle's errors.

#include "date_language.h"
#include "ora_errors.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korax::server::sqlite {

// An Oracle error raised inside an SQL function.
struct OraFailure
{
    OraFailure(Ora c, std::string d = {}) : code(c), detail(std::move(d)) {}
    Ora code;
    std::string detail;  // the %1 of the error's text, where it has one
};

class DateFormat
{
public:
    // Throws OraFailure ORA-01821 "date format not recognized".
    explicit DateFormat(std::string_view model);

    // Appends the text of a day count, its month and day names in the language given.
    void render(double days, std::string &out, const DateLanguage &language = americanDateLanguage()) const;
    // Reads text into a day count; throws OraFailure (ORA-01858, 01861, 01843, ...).
    // Fields the model lacks take Oracle's defaults: the current year and month
    // of `today` (a day count), day 1, midnight.
    double parse(std::string_view text, double today) const;

    const std::string &model() const { return m_model; }

private:
    enum class Kind { Literal, Day, Month, MonthAbbr, MonthName, DayAbbr, DayName, Year4, Year2, RYear2, RYear4,
                      Hour24, Hour12, Minute, Second, Meridian, DayOfYear, DayOfWeek, FillMode,
                      IsoWeek, IsoYear4, YearWeek, Quarter, Julian, SecondsOfDay };
    enum class Case { Upper, Capital, Lower };
    struct Element
    {
        Kind kind;
        Case letterCase = Case::Upper;
        std::string literal;
    };
    std::string m_model;
    std::vector<Element> m_elements;
};

// A day count as a DATE: Oracle's dates run from 1 January -4712 to 31 December
// 9999. Throws OraFailure ORA-01841 for anything else (NaN and infinities too).
double checkedDate(double days);

// Civil date of a day count and back.
void civilFromDays(long long days, int &year, int &month, int &day);
long long daysFromCivil(int year, int month, int day);
int daysInMonth(int year, int month);

} // namespace korax::server::sqlite
