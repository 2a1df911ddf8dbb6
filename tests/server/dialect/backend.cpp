#include "backend.h"

#include "fixture.h"

#include "korax/server/error.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace korax::server::dialect::test {

std::string Backend::errorOf(const std::string &oracleSql, const TextBinds &binds)
{
    try {
        query(oracleSql, binds);
    } catch (const korax::server::Error &e) {
        return e.what();
    }
    return {};
}

void Backend::run(const std::vector<std::string> &oracleStatements)
{
    for (const std::string &sql : oracleStatements) {
        const std::string error = errorOf(sql);
        if (!error.empty())
            ADD_FAILURE() << "fixture statement failed: " << sql << ": " << error;
    }
}

std::string printNumber(double value)
{
    if (value == 0)
        return "0";
    char buf[64];
    // snprintf writes the C library's decimal point, a comma under the plant's locale.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    for (char &c : s)
        if (c == ',')
            c = '.';
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::string printDate(double dayCount)
{
    using namespace std::chrono;
    constexpr long long perDay = 86400LL * 1000000LL;
    // The fraction alone is rounded: the whole count times microseconds loses the last one.
    long long days = static_cast<long long>(std::floor(dayCount));
    long long rest = std::llround((dayCount - double(days)) * double(perDay));
    if (rest >= perDay) {
        rest -= perDay;
        ++days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days - 25569}}};
    const long long s = rest / 1000000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), s / 3600, s / 60 % 60, s % 60);
    std::string out = buf;
    if (rest % 1000000) {
        std::snprintf(buf, sizeof buf, ".%06lld", rest % 1000000);
        out += buf;
    }
    return out;
}

std::string dayCount(double days)
{
    return "(date '1899-12-30' + " + printNumber(days) + ")";
}

namespace {

class SqliteBackend : public Backend
{
public:
    BackendKind kind() const override { return BackendKind::Sqlite; }
    Rows query(const std::string &oracleSql, const TextBinds &binds, std::vector<std::string> *columnNames) override
    {
        return m_fixture.query(oracleSql, binds, columnNames);
    }
    void setNls(const std::string &dateFormat, const std::string &numericCharacters) override
    {
        m_fixture.context.m_format = dateFormat;
        m_fixture.context.m_numeric = numericCharacters;
    }
    std::string user() const override { return m_fixture.context.m_user; }

private:
    Fixture m_fixture;
};

} // namespace

std::unique_ptr<Backend> makeSqliteBackend()
{
    return std::make_unique<SqliteBackend>();
}

std::string backendName(const ::testing::TestParamInfo<BackendKind> &info)
{
    return info.param == BackendKind::Sqlite ? "Sqlite" : "Postgres";
}

void OnBothBackends::SetUp()
{
    if (GetParam() == BackendKind::Sqlite) {
        m_backend = makeSqliteBackend();
    } else {
        std::string whyNot;
        m_backend = makePostgresBackend(whyNot);
        if (!m_backend)
            GTEST_SKIP() << whyNot;
    }
    m_backend->setNls("DD/MM/YYYY", ".,");
}

} // namespace korax::server::dialect::test
