// One bind used in several places: Oracle binds by name, and each place of the name takes the
// bound value converted as that place wants it (Implicit Data Conversion: a number where text
// is wanted is written as TO_CHAR writes it, text where a number is wanted is read as
// TO_NUMBER reads it, with the session's NLS numeric characters). Expected values are Oracle's.
#include "backend.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect::test;

namespace {

using BindPlaces = OnBothBackends;

const std::vector<std::string> kStores = {
    "delete from korax_mat.almoxarifado",
    "insert into korax_mat.almoxarifado values (1, 'A')",
    "insert into korax_mat.almoxarifado values (2, 'B')",
    "insert into korax_mat.almoxarifado values (3, 'C')",
};

const char *kMixed = "select :p * 2, 'x' || :p, nvl(:p, 0) from dual";

} // namespace

// A number in a number place, a text place and beside a whole number, in one statement.
TEST_P(BindPlaces, ANumberTakesEachPlacesType)
{
    EXPECT_EQ(rowsTextOf(b(), kMixed, {{"p", "2.5"}}), "5,x2.5,2.5");
    EXPECT_EQ(rowsTextOf(b(), kMixed, {{"p", "7"}}), "14,x7,7");
    EXPECT_EQ(rowsTextOf(b(), kMixed, {{"p", "<null>"}}), "<null>,x,0");
    // the text place writes the number with the session's decimal character; the number
    // places are not touched by it
    b().setNls("DD/MM/YYYY", ",.");
    EXPECT_EQ(rowsTextOf(b(), kMixed, {{"p", "2.5"}}), "5,x2,5,2.5");
    EXPECT_EQ(rowsTextOf(b(), "select :p + 1, to_char(:p), case when :p > 2 then 'more' end from dual",
                         {{"p", "2.5"}}),
              "3.5,2,5,more");
}

// Text in a number place is read as a number there and stays the text it is elsewhere.
TEST_P(BindPlaces, TextIsANumberOnlyWhereANumberIsWanted)
{
    b().setNls("DD/MM/YYYY", ",.");
    const char *sql = "select :p + 1, 'x' || :p, length(:p) from dual";
    EXPECT_EQ(rowsTextOf(b(), sql, {{"p", "12,5"}}), "13.5,x12,5,4");
    EXPECT_EQ(rowsTextOf(b(), sql, {{"p", "abc"}}), "ORA-01722: invalid number");
    EXPECT_EQ(rowsTextOf(b(), "select upper(:p) || '|' || lower(:p) from dual", {{"p", "Ab"}}), "AB|ab");
}

// The same name more than once in the same type, and a DATE in a date place and under TO_CHAR.
TEST_P(BindPlaces, RepeatedInOneTypeAndDates)
{
    b().run(kStores);
    expectOutcomes(b(), {
        {"select count(*) from korax_mat.almoxarifado where codigo_almoxarifado = :id or codigo_almoxarifado + 1 = :id",
         {{"id", "2"}}, "2"},
        {"select count(*) from korax_mat.almoxarifado where codigo_almoxarifado between :id and :id + 1",
         {{"id", "2"}}, "2"},
        {"select count(*) from korax_mat.almoxarifado where nome = :n or lower(nome) = :n", {{"n", "b"}}, "1"},
        {"select to_char(:d + 1, 'DD/MM/YYYY') || ' ' || to_char(:d, 'YYYY') from dual",
         {{"d", "DATE '2024-01-05'"}}, "06/01/2024 2024"},
        {"select count(*) from dual where :d < date '2024-02-01' and add_months(:d, 1) > date '2024-02-01'",
         {{"d", "DATE '2024-01-05'"}}, "1"},
    });
}

// A statement that writes, and a block, bind each place of a name alike.
TEST_P(BindPlaces, WritesAndBlocks)
{
    const char *kStore = "select nome from korax_mat.almoxarifado where codigo_almoxarifado = 5";
    struct Case
    {
        const char *sql;
        const char *n;
        const char *stored;
    };
    for (const Case &c : std::vector<Case>{
             {"insert into korax_mat.almoxarifado values (:n * 2, 'x' || :n)", "2.5", "x2.5"},
             {"BEGIN INSERT INTO korax_mat.almoxarifado VALUES (:n * 2, 'x' || :n); END;", "2.5", "x2.5"},
             {"update korax_mat.almoxarifado set codigo_almoxarifado = :n * 2, nome = nome || :n"
              " where codigo_almoxarifado = :n - 0.5",
              "2.5", "B2.5"},
             {"BEGIN UPDATE korax_mat.almoxarifado SET nome = nome || :n WHERE codigo_almoxarifado = :n + 1; "
              "UPDATE korax_mat.almoxarifado SET codigo_almoxarifado = :n + 3 WHERE nome = 'C' || :n; END;",
              "2", "C2"},
         }) {
        b().run(kStores);
        const std::string error = b().errorOf(c.sql, {{"n", c.n}});
        EXPECT_EQ(error.empty() ? outcomeOf(b(), kStore) : error, c.stored) << c.sql;
    }
}

// What only looks like a parameter of the engine's text is left alone, and a statement with
// more places of its binds than PostgreSQL takes parameters still runs (its places then share
// one parameter per bind, and are typed alike).
TEST_P(BindPlaces, LiteralsAndManyPlaces)
{
    EXPECT_EQ(rowsTextOf(b(), "select 'it''s \\ $1' || :p \"$2\" from dual", {{"p", "2.5"}}), "it's \\ $12.5");
    std::string sql = "select count(*) from dual where 1 = 0";
    for (int list = 0; list < 70; ++list) {
        sql += " or " + std::to_string(list) + ".5 in (:p";
        for (int i = 1; i < 1000; ++i)
            sql += ", :p";
        sql += ")";
    }
    EXPECT_EQ(rowsTextOf(b(), sql, {{"p", "2.5"}}), "1");
}

KORAX_ON_BOTH_BACKENDS(BindPlaces);
