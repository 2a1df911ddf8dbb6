#include "server_fixture.h"

#include "korax/server/error.h"

#include <string>

namespace korax::server::test {
namespace {

class BindsTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        createServer();
        m_session = login();
    }

    std::unique_ptr<Session> m_session;
};

// Each place a bind is written gets its own value, whatever the order, however often
// a name repeats, and nothing quoted or commented out counts as a place.
TEST_F(BindsTest, everyPlaceOfABindGetsItsValue)
{
    const struct
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"select :b || :a || :b x from dual", "BAB"},
        {"select :b || '?1 :a' || :a x from dual", "B?1 :aA"},
        {"select :a /* :b ?2 */ || \"DUMMY\" || :b x from dual", "AXB"},
        {"select :a || :b x from dual -- :b\n", "AB"},
        {"select nvl(:missing, :a) || decode(:b, 'B', :a, :b) x from dual", "AA"},
    };
    for (const auto &c : cases) {
        Binds binds{{"a", Value::text("A")}, {"b", Value::text("B")}};
        if (std::string(c.sql).find(":missing") != std::string::npos)
            binds.push_back({"missing", Value()});
        const auto rows = run(*m_session, c.sql, binds);
        ASSERT_EQ(rows.size(), 1u) << c.sql;
        EXPECT_EQ(rows[0][0].asText(), c.expected) << c.sql;
    }
}

// A list of thousands of distinct binds keeps each value in its place.
TEST_F(BindsTest, aLongListOfDistinctBindsKeepsEveryValue)
{
    std::string list;
    Binds binds;
    const int count = 5000;
    for (int i = 0; i < count; ++i) {
        list += (i ? ", :v" : ":v") + std::to_string(i);
        binds.push_back({"v" + std::to_string(i), Value::integer(i * 3)});
    }
    binds.push_back({"wanted", Value::integer(3 * (count - 1))});
    const auto found = run(*m_session, "select count(*) n from dual where :wanted in (" + list + ")", binds);
    EXPECT_EQ(found[0][0].asInteger(), 1);
    binds.back().second = Value::integer(3 * count);
    const auto missing = run(*m_session, "select count(*) n from dual where :wanted in (" + list + ")", binds);
    EXPECT_EQ(missing[0][0].asInteger(), 0);
}

// A DATE bound by the client keeps its whole second, as Oracle's DATE holds: a fraction of a
// second rounds to the nearest one (half a second up), the rule of the PostgreSQL server's binds.
TEST_F(BindsTest, aBoundDateKeepsItsWholeSecond)
{
    const double day = 46000;  // 09/12/2025
    const struct
    {
        double seconds;
        const char *time;
    } cases[] = {
        {15.25, "00:00:15"},
        {15.5, "00:00:16"},
        {59.75, "00:01:00"},
        {0.4, "00:00:00"},
        {86399.6, "00:00:00"},  // the next day's midnight
    };
    for (const auto &c : cases) {
        const Binds binds{{"d", Value::date(day + c.seconds / 86400)}};
        const auto rows = run(*m_session,
                              "select to_char(:d, 'HH24:MI:SS') t,"
                              " (select count(*) from dual where :d = trunc(:d, 'MI') + to_number(to_char(:d, 'SS')) / 86400) n"
                              " from dual",
                              binds);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].asText(), c.time) << c.seconds;
        // no fraction is left past the second it shows
        EXPECT_EQ(rows[0][1].asInteger(), 1) << c.seconds;
    }
    // written and read back: the whole second is what the row holds
    executeSql(*m_session, "insert into korax_mat.almoxarifado values (1, 'Câmara 1')");
    run(*m_session, "insert into korax_pcp.inventario (id_inventario, data, codigo_almoxarifado) values (1, :d, 1)",
        {{"d", Value::date(day + 15.5 / 86400)}});
    const auto stored = run(*m_session, "select count(*) n from korax_pcp.inventario"
                                        " where data = to_date('09/12/2025 00:00:16', 'DD/MM/YYYY HH24:MI:SS')");
    EXPECT_EQ(stored[0][0].asInteger(), 1);
}

// A statement prepared again with the same text is served kept prepared: each use
// reads its own binds from its first row on, a use left half-read leaves nothing behind,
// and other texts in between do not mix with it.
TEST_F(BindsTest, aStatementPreparedAgainReadsItsOwnBindsFromTheStart)
{
    executeSql(*m_session, "insert into korax_mat.almoxarifado values (1, 'Câmara 1')");
    executeSql(*m_session, "insert into korax_mat.almoxarifado values (2, 'Câmara 2')");
    executeSql(*m_session, "insert into korax_mat.almoxarifado values (3, 'Expedição')");
    const std::string sql = "select codigo_almoxarifado c, nome d from korax_mat.almoxarifado"
                            " where codigo_almoxarifado >= :de order by 1";
    {
        auto halfRead = m_session->prepare(sql);
        halfRead->bind("de", Value::integer(1));
        halfRead->execute();
        ASSERT_TRUE(halfRead->next());
        EXPECT_EQ(halfRead->value(0).asInteger(), 1);
    }
    for (const auto &[from, expected] : std::vector<std::pair<int, std::vector<long long>>>{
             {2, {2, 3}}, {1, {1, 2, 3}}, {4, {}}, {3, {3}}}) {
        auto other = m_session->prepare("select :x || 'y' v from dual");
        other->bind("x", Value::text("x"));
        auto statement = m_session->prepare(sql);
        ASSERT_EQ(statement->columns().size(), 2u);
        EXPECT_EQ(statement->columns()[1].name, "D");
        statement->bind("de", Value::integer(from));
        statement->execute();
        std::vector<long long> read;
        while (statement->next())
            read.push_back(statement->value(0).asInteger());
        EXPECT_EQ(read, expected) << "from " << from;
        other->execute();
        ASSERT_TRUE(other->next());
        EXPECT_EQ(other->value(0).asText(), "xy");
    }
    // Two uses at once of one text: each has a statement of its own.
    auto first = m_session->prepare(sql);
    auto second = m_session->prepare(sql);
    first->bind("de", Value::integer(3));
    second->bind("de", Value::integer(1));
    first->execute();
    second->execute();
    ASSERT_TRUE(first->next());
    ASSERT_TRUE(second->next());
    EXPECT_EQ(first->value(0).asInteger(), 3);
    EXPECT_EQ(second->value(0).asInteger(), 1);
}

} // namespace
// One prepared statement takes a number and then a DATE in the bind before "- date": the
// number is Oracle's ORA-00932 when the statement executes, the DATE gives the days between;
// so for a bind compared with a DATE.
TEST_F(BindsTest, aBindLessADateIsAnErrorUntilTheBindHoldsADate)
{
    auto statement = m_session->prepare("select :n - date '2024-01-01' v from dual");
    statement->bind("n", Value::integer(5));
    try {
        statement->execute();
        ADD_FAILURE() << "a number less a DATE ran";
    } catch (const Error &e) {
        EXPECT_STREQ(e.what(), "ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    }
    // 2024-01-06 is 45297 days after 1899-12-30
    statement->bind("n", Value::date(45297));
    statement->execute();
    ASSERT_TRUE(statement->next());
    EXPECT_EQ(statement->value(0).asDouble(), 5);
    statement->bind("n", Value::real(2.5));
    EXPECT_THROW(statement->execute(), Error);
    // compared with a DATE: a number is refused, a DATE or a text in the NLS format is read
    auto compared = m_session->prepare("select count(*) c from dual where :n < date '2024-01-02'");
    for (const auto &[value, expected] : std::vector<std::pair<Value, std::string>>{
             {Value::integer(5), "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
             {Value::date(45292), "1"},
             {Value::text("01-JAN-2024"), "1"},
             {Value::real(45292.5), "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"}}) {
        compared->bind("n", value);
        try {
            compared->execute();
            ASSERT_TRUE(compared->next());
            EXPECT_EQ(std::to_string(compared->value(0).asInteger()), expected);
        } catch (const Error &e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}

} // namespace korax::server::test
