// Text functions a plant's statements use, with the answers of Oracle's SQL reference.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {
using TextFunctions = OnBothBackends;
} // namespace

TEST_P(TextFunctions, TranslateMapsCharacterByCharacter)
{
    expectOutcomes(b(), {
        // The reference's own examples.
        {"select translate('SQL*Plus User''s Guide', ' */''', '___') from dual", {}, "SQL_Plus_Users_Guide"},
        {"select translate('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
         "'9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX') from dual",
         {}, "9XXX999"},
        // Characters of more than one byte, and the first place of a repeated one.
        {"select translate('AÇÃO', 'ÇÃ', 'CA') from dual", {}, "ACAO"},
        {"select translate('abc', 'aa', 'xy') from dual", {}, "xbc"},
        // '' is NULL in any argument; all removed is NULL too.
        {"select nvl(translate('abc', 'b', ''), 'null') from dual", {}, "null"},
        {"select nvl(translate('bbb', 'b', 'x' || null), 'null') from dual", {}, "xxx"},
        {"select nvl(translate('ab', 'ab', 'x'), 'null') from dual", {}, "x"},
        {"select nvl(translate('b', 'b', 'c' || ''), 'null') from dual", {}, "c"},
        {"select nvl(translate(null, 'b', 'c'), 'null') from dual", {}, "null"},
        {"select translate(12.5, '.', ',') from dual", {}, "12,5"},
        {"select translate('a', 'b') from dual", {}, "ORA-00938: not enough arguments for function"},
    });
}


TEST_P(TextFunctions, InitcapCapitalisesEachWord)
{
    expectOutcomes(b(), {
        // The reference's example.
        {"select initcap('the soap') from dual", {}, "The Soap"},
        {"select initcap('FILÉ DE PEITO') from dual", {}, "Filé De Peito"},
        {"select initcap('ção-éguas') from dual", {}, "Ção-Éguas"},
        {"select initcap('x1y z_w') from dual", {}, "X1y Z_W"},
        {"select nvl(initcap(''), 'null') from dual", {}, "null"},
        {"select initcap(12) from dual", {}, "12"},
    });
}

KORAX_ON_BOTH_BACKENDS(TextFunctions);
