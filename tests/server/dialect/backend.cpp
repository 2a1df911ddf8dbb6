#include "backend.h"

#include "fixture.h"

#include "korax/server/error.h"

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

std::string outcomeOf(Backend &b, const std::string &oracleSql, const TextBinds &binds)
{
    try {
        const Rows rows = b.query(oracleSql, binds);
        if (rows.size() != 1 || rows[0].size() != 1)
            return "(" + std::to_string(rows.size()) + " rows)";
        return rows[0][0];
    } catch (const korax::server::Error &e) {
        return e.what();
    }
}

std::string rowsTextOf(Backend &b, const std::string &oracleSql, const TextBinds &binds)
{
    try {
        std::string s;
        for (const std::vector<std::string> &row : b.query(oracleSql, binds)) {
            std::string line;
            for (const std::string &v : row)
                line += (line.empty() ? "" : ",") + v;
            s += (s.empty() ? "" : ";") + line;
        }
        return s;
    } catch (const korax::server::Error &e) {
        return e.what();
    }
}

void expectOutcomes(Backend &b, const std::vector<OutcomeCase> &cases)
{
    for (const OutcomeCase &c : cases) {
        if (b.kind() == BackendKind::Sqlite && !c.onEmbedded)
            continue;
        EXPECT_EQ(outcomeOf(b, c.sql, c.binds), c.result) << c.sql;
    }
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
    void setNlsSort(const std::string &sort) override { m_fixture.context.m_linguistic = sort != "BINARY"; }
    std::string user() const override { return m_fixture.context.m_user; }
    long long rowsChanged() const override { return m_fixture.rowsChanged; }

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
