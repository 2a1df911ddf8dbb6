// TO_CHAR of a date in the language its third argument names: the month and day names, their
// abbreviations and letter cases, and the blanks that pad them outside FM.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {
using DateLanguage = OnBothBackends;
} // namespace

// Oracle's names under PORTUGUESE and BRAZILIAN PORTUGUESE (its Globalization Support locale
// data, not quoted in the SQL reference): the weekdays as "SEGUNDA-FEIRA" .. "SEXTA-FEIRA",
// "SÁBADO", "DOMINGO", the months "JANEIRO" .. "DEZEMBRO", abbreviations of three letters
// ("SEX", "SÁB", "FEV"); taken as the same in both languages, which is uncertain. A name outside
// FM is padded to its language's longest name, as the SQL reference says of MONTH and DAY:
// 13 characters for a Portuguese day ("SEGUNDA-FEIRA"), 9 for a month ("FEVEREIRO") and for
// English days and months. "Day" raises the first letter alone ("Sexta-feira"): uncertain.
// A language Oracle does not know, or no NLS_DATE_LANGUAGE at all, is ORA-12702.
// 01/01/2027 was a Friday, 03/03/2026 a Tuesday, 07/03/2026 a Saturday.
TEST_P(DateLanguage, NamesAreWrittenInTheLanguageAsked)
{
    const std::string pt = ", 'NLS_DATE_LANGUAGE = PORTUGUESE') from dual";
    const std::string br = ", 'nls_date_language = ''BRAZILIAN PORTUGUESE''') from dual";
    expectOutcomes(b(), {
        {"select to_char(date '2027-01-01', 'DAY'" + pt, {}, "SEXTA-FEIRA  "},
        {"select to_char(date '2027-01-01', 'Day'" + pt, {}, "Sexta-feira  "},
        {"select to_char(date '2027-01-01', 'day'" + br, {}, "sexta-feira  "},
        {"select to_char(date '2027-01-01', 'fmDay'" + pt, {}, "Sexta-feira"},
        {"select to_char(date '2027-01-01', 'DY'" + pt, {}, "SEX"},
        {"select to_char(date '2027-01-01', 'Dy DD/MM/YYYY'" + br, {}, "Sex 01/01/2027"},
        {"select to_char(date '2026-03-03', 'DAY|MONTH|MON'" + pt, {}, "TERÇA-FEIRA  |MARÇO    |MAR"},
        {"select to_char(date '2026-03-03', 'DD \"de\" fmMonth \"de\" YYYY'" + br, {}, "03 de Março de 2026"},
        {"select to_char(date '2026-03-07', 'fmDAY, DY'" + pt, {}, "SÁBADO, SÁB"},
        {"select to_char(date '2026-03-08', 'day'" + pt, {}, "domingo      "},
        {"select to_char(date '2026-02-01', 'Mon month'" + br, {}, "Fev fevereiro"},
        {"select to_char(date '2027-01-01', 'DD/MM/YYYY HH24:MI'" + pt, {}, "01/01/2027 00:00"},
        {"select to_char(date '2027-01-01', 'DAY', 'NLS_DATE_LANGUAGE = AMERICAN') from dual", {}, "FRIDAY   "},
        {"select to_char(date '2027-01-01', 'Mon Day', 'NLS_DATE_LANGUAGE=English') from dual", {}, "Jan Friday   "},
        {"select to_char(date '2027-01-01', 'DAY', 'NLS_DATE_LANGUAGE = KLINGON') from dual", {},
         "ORA-12702: invalid NLS parameter string used in SQL function"},
        {"select to_char(date '2027-01-01', 'DAY', 'PORTUGUESE') from dual", {},
         "ORA-12702: invalid NLS parameter string used in SQL function"},
        {"select to_char(date '2027-01-01', 'DAY', null) from dual", {}, "<null>"},
    });
}

KORAX_ON_BOTH_BACKENDS(DateLanguage);
