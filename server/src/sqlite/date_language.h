#pragma once

// The month and day names a date model writes, in the languages a TO_CHAR of a date may ask
// for ('NLS_DATE_LANGUAGE = PORTUGUESE'): AMERICAN and ENGLISH, PORTUGUESE and BRAZILIAN
// PORTUGUESE.

#include <string_view>

namespace korax::server::sqlite {

struct DateLanguage
{
    // Each name upper case and lower case (UTF-8); a capitalised name is the lower one with its
    // first letter, always ASCII, raised.
    struct Name
    {
        std::string_view upper, lower;
    };
    Name months[12];
    Name monthAbbreviations[12];
    Name days[7];  // Sunday first
    Name dayAbbreviations[7];
    // The width, in characters, a name is padded to outside FM: its longest name's.
    int monthWidth, dayWidth;
};

const DateLanguage &americanDateLanguage();

// The language a TO_CHAR's NLS parameter names ("NLS_DATE_LANGUAGE = name", the name bare or
// quoted, any case); throws OraFailure ORA-12702 for any other text or language.
const DateLanguage &dateLanguageOf(std::string_view parameter);

// Characters, not bytes, of a UTF-8 text.
int characterCount(std::string_view text);

} // namespace korax::server::sqlite
