// A column keeps its declared type and size: what INSERT and UPDATE write into it is
// converted as Oracle converts it, or the statement fails and writes nothing. Each table
// runs in order on one fixture: a statement, then what the table holds after it.
//
// Oracle's answers, from its SQL Language Reference and error messages:
// - text into a NUMBER column is converted implicitly with the session's
//   NLS_NUMERIC_CHARACTERS, ORA-01722 "invalid number" when it is no number;
// - NUMBER(p, s) rounds a value to s decimals ("If a value exceeds the scale, then Oracle
//   rounds it") and a value of more than p - s integer digits "exceeds precision":
//   ORA-01438 "value larger than specified precision allowed for this column" (the 19c text;
//   23ai names the value and the column in it);
// - INTEGER is NUMBER(38) (ANSI types converted to Oracle data types), a NUMBER(p) whose
//   scale is 0, so 2.5 is stored as 3 (rounded half away from zero, as ROUND does);
// - a value longer than a VARCHAR2(n) / CHAR(n) column is ORA-12899
//   "value too large for column "SCHEMA"."TABLE"."COLUMN" (actual: A, maximum: M)", in
//   characters for the character length semantics of the plant's AL32UTF8 schema;
// - a failing statement is undone whole (statement-level atomicity); the statements before
//   it stay.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;

namespace {

using StoredColumns = OnBothBackends;

const std::string k60(60, 'x');
const std::string k61(61, 'x');
// 60 and 61 characters of two bytes each in UTF-8
std::string accented(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "É";
    return s;
}

const char *kNomeTooLong61 =
    "ORA-12899: value too large for column \"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\" (actual: 61, maximum: 60)";

} // namespace

TEST_P(StoredColumns, TextIntoANumberColumnReadsWithTheSessionsDecimalCharacter)
{
    b().setNls("DD/MM/YYYY", ",.");
    expectOutcomes(b(), {
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (1, '12,5')", {}, "(0 rows)"},
        {"select peso from korax_pcp.lote_entrada where id_lote_entrada = 1", {}, "12.5"},
        {"select sum(peso) from korax_pcp.lote_entrada", {}, "12.5"},
        // the group separator or '.' is no decimal character here
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (2, '12.5')", {}, "ORA-01722: invalid number"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (2, 'doze')", {}, "ORA-01722: invalid number"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (2, :p)", {{"p", "1,5kg"}},
         "ORA-01722: invalid number"},
        {"select count(*) from korax_pcp.lote_entrada", {}, "1"},
        {"update korax_pcp.lote_entrada set peso = '7,25' where id_lote_entrada = 1", {}, "(0 rows)"},
        {"select peso from korax_pcp.lote_entrada", {}, "7.25"},
        {"update korax_pcp.lote_entrada set peso = 'sete' where id_lote_entrada = 1", {}, "ORA-01722: invalid number"},
        {"select peso from korax_pcp.lote_entrada", {}, "7.25"},
        // a text bind reads the same way; a number bind is a number whatever NLS says
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (3, :p)", {{"p", "0,75"}}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (4, :p)", {{"p", "2.5"}}, "(0 rows)"},
        {"select sum(peso) from korax_pcp.lote_entrada where id_lote_entrada in (3, 4)", {}, "3.25"},
        // the key too: an INTEGER column refuses text that is no number
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values ('5,0', 1)", {}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values ('cinco', 1)", {}, "ORA-01722: invalid number"},
        {"select count(*) from korax_pcp.lote_entrada", {}, "4"},
        // NULL, bound or written, is NULL
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (6, :p)", {{"p", ""}}, "(0 rows)"},
        {"update korax_pcp.lote_entrada set peso = null where id_lote_entrada = 5", {}, "(0 rows)"},
        {"select count(*) from korax_pcp.lote_entrada where peso is null", {}, "2"},
    });
}

TEST_P(StoredColumns, TextIntoANumberColumnUnderTheDefaultNumericCharacters)
{
    expectOutcomes(b(), {
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (1, '12.5')", {}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (2, '12,5')", {}, "ORA-01722: invalid number"},
        {"select sum(peso) from korax_pcp.lote_entrada", {}, "12.5"},
    });
}

// NUMBER(12,3): three decimals, nine integer digits.
TEST_P(StoredColumns, ANumberColumnRoundsToItsScaleAndRefusesWhatItsPrecisionCannotHold)
{
    b().setNls("DD/MM/YYYY", ",.");
    expectOutcomes(b(), {
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (1, 1.2345)", {}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (2, -1.2345)", {}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (3, '0,0004')", {}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (4, 999999999.999)", {}, "(0 rows)"},
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 1", {}, "1,235"},
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 2", {}, "-1,235"},
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 3", {}, "0"},
        {"select to_char(peso) from korax_pcp.lote_entrada where id_lote_entrada = 4", {}, "999999999,999"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (5, 1000000000)", {},
         "ORA-01438: value larger than specified precision allowed for this column"},
        // rounding to the scale carries into a tenth integer digit
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (5, 999999999.9995)", {},
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) values (5, '-1234567890')", {},
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"update korax_pcp.lote_entrada set peso = peso * 10 where id_lote_entrada = 4", {},
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"select count(*) from korax_pcp.lote_entrada", {}, "4"},
        {"select to_char(max(peso)) from korax_pcp.lote_entrada", {}, "999999999,999"},
    });
}

// INTEGER is NUMBER(38): scale 0.
TEST_P(StoredColumns, AnIntegerColumnRoundsToAWholeNumber)
{
    b().setNls("DD/MM/YYYY", ",.");
    expectOutcomes(b(), {
        {"insert into korax_pcp.inventario (id_inventario, situacao) values (1, 2.5)", {}, "(0 rows)"},
        {"insert into korax_pcp.inventario (id_inventario, situacao) values (2, -2.5)", {}, "(0 rows)"},
        {"insert into korax_pcp.inventario (id_inventario, situacao) values (3, '1,4')", {}, "(0 rows)"},
        {"insert into korax_pcp.inventario (id_inventario, situacao) values (4, :s)", {{"s", "0.5"}}, "(0 rows)"},
        {"select situacao from korax_pcp.inventario where id_inventario = 1", {}, "3"},
        {"select situacao from korax_pcp.inventario where id_inventario = 2", {}, "-3"},
        {"select situacao from korax_pcp.inventario where id_inventario = 3", {}, "1"},
        {"select situacao from korax_pcp.inventario where id_inventario = 4", {}, "1"},
        {"select count(*) from korax_pcp.inventario where situacao = 3", {}, "1"},
        {"insert into korax_pcp.inventario (id_inventario, situacao) values (5, 'dois')", {}, "ORA-01722: invalid number"},
        {"update korax_pcp.inventario set situacao = 'um' where id_inventario = 1", {}, "ORA-01722: invalid number"},
        {"select sum(situacao) from korax_pcp.inventario", {}, "2"},
    });
}

TEST_P(StoredColumns, ATextLongerThanItsColumnIsRefused)
{
    b().setNls("DD/MM/YYYY", ",.");
    const std::string sixty = accented(60);
    const std::string sixtyOne = accented(61);
    expectOutcomes(b(), {
        {"insert into korax_mat.almoxarifado values (1, :n)", {{"n", k60}}, "(0 rows)"},
        {"insert into korax_mat.almoxarifado values (2, :n)", {{"n", k61}}, kNomeTooLong61},
        {"insert into korax_mat.almoxarifado values (2, rpad('y', 61, 'y'))", {}, kNomeTooLong61},
        {"insert into korax_mat.almoxarifado (nome, codigo_almoxarifado) values ('" + k61 + "', 2)", {}, kNomeTooLong61},
        // lengths in characters: 60 of two bytes each fit
        {"insert into korax_mat.almoxarifado values (3, :n)", {{"n", sixty}}, "(0 rows)"},
        {"select length(nome) from korax_mat.almoxarifado where codigo_almoxarifado = 3", {}, "60"},
        {"insert into korax_mat.almoxarifado values (4, :n)", {{"n", sixtyOne}}, kNomeTooLong61},
        {"select count(*) from korax_mat.almoxarifado", {}, "2"},
        // a number written into text is its text in the session's NLS
        {"insert into korax_mat.almoxarifado values (5, 12.5)", {}, "(0 rows)"},
        {"select nome from korax_mat.almoxarifado where codigo_almoxarifado = 5", {}, "12,5"},
        {"update korax_mat.almoxarifado set nome = nome || 'x' where codigo_almoxarifado = 1", {}, kNomeTooLong61},
        {"select count(*) from korax_mat.almoxarifado where nome = :n", {{"n", k60}}, "1"},
        // a NULL still meets the column's NOT NULL
        {"insert into korax_mat.almoxarifado values (7, :n)", {{"n", ""}},
         "ORA-01400: cannot insert NULL into (\"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\")"},
        // CHAR(1)
        {"insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura)"
         " values (1, 1, 'MA')", {},
         "ORA-12899: value too large for column \"KORAX_PCP\".\"INVENTARIO_CONTAGEM\".\"LEITURA\" (actual: 2, maximum: 1)"},
        {"insert into korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura)"
         " values (1, 1, 'M')", {}, "(0 rows)"},
        {"select count(*) from korax_pcp.inventario_contagem", {}, "1"},
    });
}

// INSERT ... SELECT: each row's values as VALUES would write them, and one row too long
// undoes the rows before it.
TEST_P(StoredColumns, InsertFromAQueryConvertsAndChecksEveryRow)
{
    b().setNls("DD/MM/YYYY", ",.");
    b().run({"insert into korax_mat.almoxarifado values (1, 'CAMARA 1')",
             "insert into korax_mat.almoxarifado values (2, 'CAMARA 2')"});
    expectOutcomes(b(), {
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso) select 1, '12,5' from dual", {}, "(0 rows)"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso)"
         " select codigo_almoxarifado + 10, '1,0005' from korax_mat.almoxarifado", {}, "(0 rows)"},
        {"select to_char(sum(peso)) from korax_pcp.lote_entrada", {}, "14,502"},
        {"insert into korax_pcp.lote_entrada (id_lote_entrada, peso)"
         " select codigo_almoxarifado + 20, nome from korax_mat.almoxarifado", {}, "ORA-01722: invalid number"},
        {"select count(*) from korax_pcp.lote_entrada", {}, "3"},
        // the second row is too long: the first is not kept
        {"insert into korax_mat.almoxarifado select codigo_almoxarifado + 10,"
         " rpad(nome, 59 + codigo_almoxarifado, '*') from korax_mat.almoxarifado", {},
         "ORA-12899: value too large for column \"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\" (actual: 61, maximum: 60)"},
        {"select count(*) from korax_mat.almoxarifado", {}, "2"},
        {"insert into korax_mat.almoxarifado select codigo_almoxarifado + 10, nome || ' B' from korax_mat.almoxarifado",
         {}, "(0 rows)"},
        {"select count(*) from korax_mat.almoxarifado where nome like '% B'", {}, "2"},
        // a text into a DATE reads in the session's date format, a date into text is written in it
        {"insert into korax_pcp.inventario (id_inventario, data) select 9, '15/12/2026' from dual", {}, "(0 rows)"},
        {"select to_char(data, 'YYYY-MM-DD') from korax_pcp.inventario", {}, "2026-12-15"},
        {"insert into korax_mat.almoxarifado select 30, data from korax_pcp.inventario", {}, "(0 rows)"},
        {"select nome from korax_mat.almoxarifado where codigo_almoxarifado = 30", {}, "15/12/2026"},
    });
}

// One UPDATE over three rows whose third value is too long: the first two are not changed
// either, and what the statements before it wrote stays.
TEST_P(StoredColumns, AnUpdateFailingOnItsThirdRowLeavesTheFirstTwoUnchanged)
{
    b().run({"insert into korax_mat.almoxarifado values (1, '" + std::string(50, 'a') + "')",
             "insert into korax_mat.almoxarifado values (2, '" + std::string(50, 'b') + "')",
             "insert into korax_mat.almoxarifado values (3, '" + std::string(59, 'c') + "')"});
    expectOutcomes(b(), {
        {"update korax_mat.almoxarifado set nome = 'ok' where codigo_almoxarifado = 3", {}, "(0 rows)"},
        {"update korax_mat.almoxarifado set nome = '" + std::string(59, 'c') + "' where codigo_almoxarifado = 3", {},
         "(0 rows)"},
        {"update korax_mat.almoxarifado set nome = nome || 'zz'", {},
         "ORA-12899: value too large for column \"KORAX_MAT\".\"ALMOXARIFADO\".\"NOME\" (actual: 61, maximum: 60)"},
        {"select count(*) from korax_mat.almoxarifado where nome like '%zz'", {}, "0"},
        {"select length(nome) from korax_mat.almoxarifado where codigo_almoxarifado = 1", {}, "50"},
        {"select length(nome) from korax_mat.almoxarifado where codigo_almoxarifado = 2", {}, "50"},
        {"select length(nome) from korax_mat.almoxarifado where codigo_almoxarifado = 3", {}, "59"},
        {"update korax_mat.almoxarifado set nome = nome || 'z'", {}, "(0 rows)"},
        {"select count(*) from korax_mat.almoxarifado where nome like '%z'", {}, "3"},
    });
}

KORAX_ON_BOTH_BACKENDS(StoredColumns);
