#include "pg_fixture.h"

#include <korax/server/error.h>
#include <korax/server/session.h>

namespace korax::server::test {
namespace {

using StatementBindTypesTest = BothServersFixture;

constexpr double kNewYear = 45292;  // 01/01/2024

// One prepared statement executed with a DATE, then a number, then a DATE again in the
// same bind: each execution reads the bind as what it holds, as Oracle types a bind by
// its value, and its result column says so.
TEST_F(StatementBindTypesTest, eachExecutionReadsItsBindsAsWhatTheyHold)
{
    auto embedded = loginEmbedded();
    auto pg = loginPgUser();
    for (Session *session : {embedded.get(), pg.get()}) {
        SCOPED_TRACE(session == pg.get() ? "PostgreSQL" : "embedded");
        auto moved = session->prepare("select :d + 1 x from dual");
        const Value uses[] = {Value::date(kNewYear), Value::integer(41), Value::date(kNewYear + 0.5)};
        for (const Value &bound : uses) {
            const bool date = bound.type() == Value::Type::Date;
            SCOPED_TRACE(date ? "DATE" : "number");
            moved->bind("d", bound);
            moved->execute();
            ASSERT_TRUE(moved->next());
            EXPECT_EQ(moved->columns()[0].type == ColumnType::Date, date);
            EXPECT_EQ(moved->value(0).type() == Value::Type::Date, date);
            EXPECT_DOUBLE_EQ(moved->value(0).asDouble(), bound.asDouble() + 1);
        }
        auto days = session->prepare("select :d - date '2023-12-31' n from dual");
        days->bind("d", Value::date(kNewYear));
        days->execute();
        ASSERT_TRUE(days->next());
        EXPECT_DOUBLE_EQ(days->value(0).asDouble(), 1);
        // a DATE bind refuses what a DATE refuses
        EXPECT_EQ(failureOf([&] { run(*session, "select :d * 2 x from dual", {{"d", Value::date(kNewYear)}}); }),
                  "ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    }
}

} // namespace
} // namespace korax::server::test
