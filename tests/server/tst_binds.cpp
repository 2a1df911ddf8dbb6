#include "server_fixture.h"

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

} // namespace
} // namespace korax::server::test
