// DATE columns read as NLS text in text contexts; text compared with a DATE converts
// with the NLS format or fails with Oracle's error.
#include "backend.h"
#include "fixture.h"

#include "nls_date.h"

#include <gtest/gtest.h>

using namespace korax::server::dialect;
using namespace korax::server::dialect::test;
using namespace korax::server::sqlite;

namespace {

// 15/12/2025 = 46006, 15/12/2026 = 46371, 01/03/2026 = 46082
void addInventories(Backend &f)
{
    const std::string insert = "insert into korax_pcp.inventario(id_inventario, data, situacao, codigo_almoxarifado) values ";
    f.run({insert + "(1, " + dayCount(46006.0) + ", 0, 1)", insert + "(2, " + dayCount(46371.75) + ", 1, 1)",
           insert + "(3, " + dayCount(46082.0) + ", 2, 1)", insert + "(4, null, 2, 1)"});
}

using Dates = OnBothBackends;

} // namespace

TEST(DateModels, DayCountsConvertBothWays)
{
    int y, m, d;
    civilFromDays(46371, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20261215);
    EXPECT_EQ(daysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(daysFromCivil(2026, 12, 15), 46371);
}

TEST(DateModels, RenderAndParseOracleModels)
{
    struct Case { const char *model; double value; const char *text; };
    const Case cases[] = {
        {"DD/MM/YYYY", 46371.0, "15/12/2026"},
        {"DD-MON-RR", 46371.0, "15-DEC-26"},
        {"DD/MM/YYYY HH24:MI:SS", 46371.75, "15/12/2026 18:00:00"},
        {"fmDD Month YYYY", 46082.0, "1 March 2026"},
        {"DY DD/MM", 46371.0, "TUE 15/12"},
    };
    for (const Case &c : cases) {
        std::string out;
        DateFormat(c.model).render(c.value, out);
        EXPECT_EQ(out, c.text) << c.model;
        EXPECT_DOUBLE_EQ(DateFormat(c.model).parse(c.text, 46371.0), c.value) << c.model;
    }
}

TEST(DateModels, BadTextGivesTheOracleError)
{
    struct Case { const char *model; const char *text; int code; };
    const Case cases[] = {
        {"DD/MM/YYYY", "abc", 1858},
        {"DD/MM/YYYY", "15/13/2026", 1843},
        {"DD/MM/YYYY", "32/12/2026", 1847},
        {"DD/MM/YYYY", "31/11/2026", 1839},
        {"DD/MM/YYYY", "15x12/2026", 1861},
        {"DD/MM/YYYY", "15/1x/2026", 1861},
        {"DD/MM/YYYY", "15/12", 1840},
        {"DD/MM/YYYY", "15/12/2026 10", 1830},
        {"DD-MON-RR", "15-XYZ-26", 1843},
        {"DD/MM/YYYY", "1512", 1840},
    };
    for (const Case &c : cases) {
        try {
            DateFormat(c.model).parse(c.text, 46371.0);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const OraFailure &e) {
            EXPECT_EQ(static_cast<int>(e.code), c.code) << c.text;
        }
    }
}

// TO_DATE in a statement reads as the server's own model reader does, on each back end.
TEST_P(Dates, ToDateReadsTextByTheModel)
{
    struct Case { const char *text; const char *model; const char *result; };
    const Case cases[] = {
        {"15/12/2026", "DD/MM/YYYY", "2026-12-15 00:00:00"},
        {"15-DEC-26", "DD-MON-RR", "2026-12-15 00:00:00"},
        {"15-dec-1999", "DD-MON-RRRR", "1999-12-15 00:00:00"},
        {"15/12/99", "DD/MM/RR", "1999-12-15 00:00:00"},
        {"15/12/2026 18:00:00", "DD/MM/YYYY HH24:MI:SS", "2026-12-15 18:00:00"},
        {"1 March 2026", "fmDD Month YYYY", "2026-03-01 00:00:00"},
        {"TUE 15/12", "DY DD/MM", "2026-12-15 00:00:00"},
        {"2026", "YYYY", "2026-12-01 00:00:00"},
        {"  15 / 12 / 2026 ", "DD/MM/YYYY", "2026-12-15 00:00:00"},
        {"15122026", "DDMMYYYY", "2026-12-15 00:00:00"},
        {"15.12-2026", "DD/MM/YYYY", "2026-12-15 00:00:00"},
        {"03:30 PM", "HH:MI AM", "2026-12-01 15:30:00"},
        {"12:05 a.m.", "HH12:MI A.M.", "2026-12-01 00:05:00"},
        {"032 2026", "DDD YYYY", "2026-02-01 00:00:00"},
        {"29/02/2024", "DD/MM/YYYY", "2024-02-29 00:00:00"},
        {"abc", "DD/MM/YYYY", "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"15/13/2026", "DD/MM/YYYY", "ORA-01843: not a valid month"},
        {"32/12/2026", "DD/MM/YYYY", "ORA-01847: day of month must be between 1 and last day of month"},
        {"31/11/2026", "DD/MM/YYYY", "ORA-01839: date not valid for month specified"},
        {"29/02/2026", "DD/MM/YYYY", "ORA-01839: date not valid for month specified"},
        {"15x12/2026", "DD/MM/YYYY", "ORA-01861: literal does not match format string"},
        {"15/12", "DD/MM/YYYY", "ORA-01840: input value not long enough for date format"},
        {"15/12/2026 10", "DD/MM/YYYY", "ORA-01830: date format picture ends before converting entire input string"},
        {"15-XYZ-26", "DD-MON-RR", "ORA-01843: not a valid month"},
        {"24:00", "HH24:MI", "ORA-01850: hour must be between 0 and 23"},
        {"13:00", "HH:MI", "ORA-01849: hour must be between 1 and 12"},
        {"10:60", "HH24:MI", "ORA-01851: minutes must be between 0 and 59"},
        {"10:00 XM", "HH:MI AM", "ORA-01855: AM/A.M. or PM/P.M. required"},
        {"0000", "YYYY", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        // Q is a model TO_CHAR takes and TO_DATE refuses (Oracle's table of datetime elements)
        {"15/12/2026", "DD/MM/YYYY Q", "ORA-01820: format code cannot appear in date input format"},
        {"15/12/2026", "DD/MM/YYYY XQ", "ORA-01821: date format not recognized"},
    };
    for (const Case &c : cases) {
        const std::string sql = std::string("select to_date('") + c.text + "', '" + c.model + "') d from dual";
        const std::string error = b().errorOf(sql);
        EXPECT_EQ(error.empty() ? b().query(sql)[0][0] : error, c.result) << sql;
    }
}

TEST_P(Dates, DateColumnsReadAsNlsTextInTextContexts)
{
    addInventories(b());
    struct Case { const char *where; std::vector<std::string> ids; };
    const Case cases[] = {
        {"data like '%15/12%'", {"1", "2"}},
        {"upper(data) like '15/12%'", {"1", "2"}},
        {"lower(data) like '%/2026'", {"2", "3"}},
        {"to_char(data) = '01/03/2026'", {"3"}},
        {"to_char(data, 'YYYY-MM-DD HH24:MI') = '2026-12-15 18:00'", {"2"}},
        {"data || '' = '15/12/2025'", {"1"}},
        {"substr(data, 4, 2) = '03'", {"3"}},
    };
    for (const Case &c : cases) {
        const Rows rows = b().query(std::string("select id_inventario from korax_pcp.inventario where ") + c.where
                                  + " order by id_inventario");
        std::vector<std::string> ids;
        for (const auto &r : rows)
            ids.push_back(r[0]);
        EXPECT_EQ(ids, c.ids) << c.where;
    }
}

TEST_P(Dates, TextComparedWithADateConverts)
{
    addInventories(b());
    struct Case { const char *where; size_t count; };
    const Case cases[] = {
        {"data = '15/12/2025'", 1},
        {"data > '01/01/2026'", 2},
        {"data between '01/01/2026' and '31/12/2026'", 2},
        {"data in ('15/12/2025', '01/03/2026')", 2},
        {"'01/03/2026' = data", 1},
        {"trunc(data) = '15/12/2026'", 1},
        {"data = to_date('15/12/2026 18:00', 'DD/MM/YYYY HH24:MI')", 1},
        {"data = :d", 1},
        {"nvl(data, '01/03/2026') = '01/03/2026'", 2},
    };
    for (const Case &c : cases) {
        const Rows rows = b().query(std::string("select id_inventario from korax_pcp.inventario where ") + c.where,
                                  {{"d", "01/03/2026"}});
        EXPECT_EQ(rows.size(), c.count) << c.where;
    }
}

TEST_P(Dates, TextThatIsNoDateFailsWithTheOracleError)
{
    addInventories(b());
    EXPECT_EQ(b().errorOf("select * from korax_pcp.inventario where data = 'abc'"),
              "ORA-01858: a non-numeric character was found where a numeric was expected");
    EXPECT_EQ(b().errorOf("select * from korax_pcp.inventario where data = '15/13/2026'"),
              "ORA-01843: not a valid month");
    // the lookup's wrapper keeps the DATE through the inline view and its alias
    EXPECT_EQ(b().errorOf("SELECT * FROM (\nselect DATA \"Data\" from korax_pcp.inventario\n)\nWHERE \"Data\" = '15.12.2026.' "),
              "ORA-01830: date format picture ends before converting entire input string");
    EXPECT_EQ(b().errorOf("select * from korax_pcp.inventario where data = '15 de dezembro'"),
              "ORA-01861: literal does not match format string");
}

TEST_P(Dates, TheNlsFormatOfTheSessionIsFollowed)
{
    addInventories(b());
    b().setNls("DD-MON-RR", ".,");
    const Rows rows = b().query("select upper(data) d from korax_pcp.inventario where data = '15-DEC-25'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "15-DEC-25");
    b().setNls("DD/MM/YYYY", ".,");
    EXPECT_EQ(b().query("select data || '' d from korax_pcp.inventario where id_inventario = 1")[0][0], "15/12/2025");
}

TEST_P(Dates, TruncAndArithmeticKeepDates)
{
    struct Case { const char *expression; const char *expected; };
    const Case cases[] = {
        {"trunc(sysdate)", "2026-12-15 00:00:00"},
        {"to_char(trunc(sysdate) + 0.99998, 'HH24:MI:SS')", "23:59:58"},
        // Oracle's DATE keeps whole seconds. That a move to a fraction of one rounds to the
        // nearest (rather than cutting it) is uncertain: Oracle's documentation does not say;
        // exactly half a second is not asked at all
        {"to_char(trunc(sysdate) + 0.4 / 86400, 'HH24:MI:SS')", "00:00:00"},
        {"to_char(trunc(sysdate) + 0.6 / 86400, 'HH24:MI:SS')", "00:00:01"},
        {"to_char(trunc(sysdate) - 0.6 / 86400, 'DD/MM/YYYY HH24:MI:SS')", "14/12/2026 23:59:59"},
        {"to_char(trunc(sysdate) + 0.99999999, 'DD/MM/YYYY HH24:MI:SS')", "16/12/2026 00:00:00"},
        {"to_char(sysdate + null)", "<null>"},
        {"to_char(sysdate - null)", "<null>"},
        {"to_char(sysdate - 1)", "14/12/2026"},
        // NUMBER + DATE is a DATE as DATE + NUMBER is; text is read as the number of days
        {"to_char(1 + sysdate)", "16/12/2026"},
        {"to_char(sysdate + '2')", "17/12/2026"},
        {"to_char((trunc(sysdate) + 0.99999) - 1, 'DD/MM/YYYY HH24:MI:SS')", "14/12/2026 23:59:59"},
        {"to_char(nvl(trunc(to_date(null)) + 0.99998, (trunc(sysdate) + 0.99999) - 1), 'DD/MM HH24:MI:SS')",
         "14/12 23:59:59"},
        {"to_char(trunc(sysdate, 'MM'))", "01/12/2026"},
        {"to_char(add_months(to_date('31/01/2026', 'DD/MM/YYYY'), 1))", "28/02/2026"},
        {"to_char(last_day(sysdate))", "31/12/2026"},
        {"to_char(date '2026-03-01')", "01/03/2026"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().query(std::string("select ") + c.expression + " v from dual")[0][0], c.expected) << c.expression;
}

// A DATE holds no fraction of a second, so two dates rounded to the same second are equal
// and SYSDATE is its whole second.
TEST_P(Dates, DatesHoldWholeSeconds)
{
    struct Case { const char *expression; const char *expected; };
    const Case cases[] = {
        {"case when trunc(sysdate) + 0.6 / 86400 = trunc(sysdate) + 1 / 86400 then 'igual' else 'outro' end", "igual"},
        {"case when sysdate - 0.4 / 86400 = sysdate then 'igual' else 'outro' end", "igual"},
        {"case when sysdate = trunc(sysdate, 'MI') + to_number(to_char(sysdate, 'SS')) / 86400"
         " then 'inteiro' else 'fração' end", "inteiro"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(b().query(std::string("select ") + c.expression + " v from dual")[0][0], c.expected) << c.expression;
    // a date bound or stored with a fraction keeps its whole second only
    addInventories(b());
    b().run({"update korax_pcp.inventario set data = trunc(data) + 0.99998 where id_inventario = 1"});
    EXPECT_EQ(b().query("select count(*) n from korax_pcp.inventario where id_inventario = 1"
                        " and data = trunc(data) + 86398 / 86400")[0][0], "1");
}

TEST_P(Dates, DatesStayWithinOraclesRange)
{
    addInventories(b());
    const std::string outOfRange = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
    for (const char *sql : {
             "select sysdate + 1e125 d from dual",
             "select sysdate - 1e125 d from dual",
             "select to_char(sysdate + 3000000) d from dual",
             "select add_months(sysdate, 12 * 8000) d from dual",
             "select add_months(sysdate, 1e125) d from dual",
             "select to_date('31/12/9999', 'DD/MM/YYYY') + 1 d from dual",
             "select to_date('01/01/0001', 'DD/MM/YYYY') - 1800000 d from dual",
             "update korax_pcp.inventario set data = data + 1e120 * 10 where id_inventario = 1",
             "update korax_pcp.inventario set data = 1e125 where id_inventario = 1",
             "insert into korax_pcp.inventario (id_inventario, data) values (9, 3000000)",
         })
        EXPECT_EQ(b().errorOf(sql), outOfRange) << sql;
    // a number of 1.0e126 or more is no NUMBER at all: the literal is refused before any date
    for (const char *sql : {
             "select sysdate + 1e300 d from dual",
             "select add_months(sysdate, 1e300) d from dual",
             "update korax_pcp.inventario set data = data + 1e308 * 10 where id_inventario = 1",
             "update korax_pcp.inventario set data = 1e126 where id_inventario = 1",
         })
        EXPECT_EQ(b().errorOf(sql), "ORA-01426: numeric overflow") << sql;
    // Nothing changed, and the ends of the range are still dates.
    EXPECT_EQ(b().query("select to_char(data) d from korax_pcp.inventario where id_inventario = 1")[0][0], "15/12/2025");
    EXPECT_EQ(b().query("select to_char(to_date('31/12/9999', 'DD/MM/YYYY') + 0.5, 'DD/MM/YYYY HH24:MI') d from dual")[0][0],
              "31/12/9999 12:00");
    EXPECT_EQ(b().errorOf("select to_date('01/01/0001', 'DD/MM/YYYY') - 1700000 d from dual"), "");
}

// SQLite only: a day count stored out of range by hand (a PostgreSQL timestamp holds none).
TEST(DatesOnSqlite, AValueStoredBeforeTheRangeChecksReadsAsAnError)
{
    Fixture f;
    const std::string outOfRange = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
    f.exec("INSERT INTO korax_pcp.inventario(id_inventario, data) VALUES (2, 1e300)");
    EXPECT_EQ(f.errorOf("select to_char(data) d from korax_pcp.inventario where id_inventario = 2"), outOfRange);
    EXPECT_EQ(f.errorOf("select upper(data) d from korax_pcp.inventario where id_inventario = 2"), outOfRange);
}

// SQLite only: the fake session's clock stands still at noon.
TEST(DatesOnSqlite, SysdateMinusItsDayIsTheTimeOfDay)
{
    Fixture f;
    EXPECT_EQ(f.query("select sysdate - trunc(sysdate) v from dual")[0][0], ".5");
}

KORAX_ON_BOTH_BACKENDS(Dates);
