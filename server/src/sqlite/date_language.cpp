#include "date_language.h"

#include "nls_date.h"

#include <cctype>
#include <string>

namespace korax::server::sqlite {

namespace {

const DateLanguage kAmerican{
    {{"JANUARY", "january"}, {"FEBRUARY", "february"}, {"MARCH", "march"}, {"APRIL", "april"},
     {"MAY", "may"}, {"JUNE", "june"}, {"JULY", "july"}, {"AUGUST", "august"},
     {"SEPTEMBER", "september"}, {"OCTOBER", "october"}, {"NOVEMBER", "november"}, {"DECEMBER", "december"}},
    {{"JAN", "jan"}, {"FEB", "feb"}, {"MAR", "mar"}, {"APR", "apr"}, {"MAY", "may"}, {"JUN", "jun"},
     {"JUL", "jul"}, {"AUG", "aug"}, {"SEP", "sep"}, {"OCT", "oct"}, {"NOV", "nov"}, {"DEC", "dec"}},
    {{"SUNDAY", "sunday"}, {"MONDAY", "monday"}, {"TUESDAY", "tuesday"}, {"WEDNESDAY", "wednesday"},
     {"THURSDAY", "thursday"}, {"FRIDAY", "friday"}, {"SATURDAY", "saturday"}},
    {{"SUN", "sun"}, {"MON", "mon"}, {"TUE", "tue"}, {"WED", "wed"}, {"THU", "thu"}, {"FRI", "fri"},
     {"SAT", "sat"}},
    9, 9};

const DateLanguage kPortuguese{
    {{"JANEIRO", "janeiro"}, {"FEVEREIRO", "fevereiro"}, {"MARÇO", "março"}, {"ABRIL", "abril"},
     {"MAIO", "maio"}, {"JUNHO", "junho"}, {"JULHO", "julho"}, {"AGOSTO", "agosto"},
     {"SETEMBRO", "setembro"}, {"OUTUBRO", "outubro"}, {"NOVEMBRO", "novembro"}, {"DEZEMBRO", "dezembro"}},
    {{"JAN", "jan"}, {"FEV", "fev"}, {"MAR", "mar"}, {"ABR", "abr"}, {"MAI", "mai"}, {"JUN", "jun"},
     {"JUL", "jul"}, {"AGO", "ago"}, {"SET", "set"}, {"OUT", "out"}, {"NOV", "nov"}, {"DEZ", "dez"}},
    {{"DOMINGO", "domingo"}, {"SEGUNDA-FEIRA", "segunda-feira"}, {"TERÇA-FEIRA", "terça-feira"},
     {"QUARTA-FEIRA", "quarta-feira"}, {"QUINTA-FEIRA", "quinta-feira"}, {"SEXTA-FEIRA", "sexta-feira"},
     {"SÁBADO", "sábado"}},
    {{"DOM", "dom"}, {"SEG", "seg"}, {"TER", "ter"}, {"QUA", "qua"}, {"QUI", "qui"}, {"SEX", "sex"},
     {"SÁB", "sáb"}},
    9, 13};

} // namespace

const DateLanguage &americanDateLanguage() { return kAmerican; }

int characterCount(std::string_view text)
{
    int n = 0;
    for (const char ch : text)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

const DateLanguage &dateLanguageOf(std::string_view parameter)
{
    std::string upper;
    for (const char ch : parameter)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string_view rest(upper);
    auto skipSpaces = [&] {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == ' ')
            rest.remove_suffix(1);
    };
    skipSpaces();
    static constexpr std::string_view kName = "NLS_DATE_LANGUAGE";
    if (rest.substr(0, kName.size()) != kName)
        throw OraFailure{Ora::BadNlsParameter};
    rest.remove_prefix(kName.size());
    skipSpaces();
    if (rest.empty() || rest.front() != '=')
        throw OraFailure{Ora::BadNlsParameter};
    rest.remove_prefix(1);
    skipSpaces();
    if (rest.size() >= 2 && rest.front() == '\'' && rest.back() == '\'') {
        rest = rest.substr(1, rest.size() - 2);
        skipSpaces();
    }
    // words apart by any number of blanks
    std::string name;
    for (const char ch : rest)
        if (ch != ' ' || (!name.empty() && name.back() != ' '))
            name += ch;
    if (name == "AMERICAN" || name == "ENGLISH")
        return kAmerican;
    if (name == "PORTUGUESE" || name == "BRAZILIAN PORTUGUESE")
        return kPortuguese;
    throw OraFailure{Ora::BadNlsParameter};
}

} // namespace korax::server::sqlite
