#pragma once

// The dialect's statement tables run on each back end through this one interface: the
// in-memory SQLite server of fixture.h, or a PostgreSQL database of the test cluster with
// the same tables and the same fake routines.

#include "printed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korax::server::dialect::test {

enum class BackendKind { Sqlite, Postgres };

using Rows = std::vector<std::vector<std::string>>;
using TextBinds = std::vector<std::pair<std::string, std::string>>;

class Backend
{
public:
    virtual ~Backend() = default;
    virtual BackendKind kind() const = 0;

    // Runs Oracle SQL. Binds by name (case-insensitive): "" and "<null>" bind NULL, text that
    // reads whole as a number binds that number, "DATE 'YYYY-MM-DD'" binds that DATE, anything
    // else binds the text. Rows as text printed alike on every back end (see printNumber,
    // printDate); NULL as "<null>".
    // Throws korax::server::Error with the Oracle text on failure.
    virtual Rows query(const std::string &oracleSql, const TextBinds &binds = {},
                       std::vector<std::string> *columnNames = nullptr) = 0;
    // The session's NLS_DATE_FORMAT and NLS_NUMERIC_CHARACTERS (decimal, then group).
    virtual void setNls(const std::string &dateFormat, const std::string &numericCharacters) = 0;
    // The session's NLS_SORT as KORAX.SET_NLS_SORT sets it (BINARY until then).
    virtual void setNlsSort(const std::string &sort) = 0;
    // What USER gives in this session.
    virtual std::string user() const = 0;
    // The rows the last INSERT, UPDATE or DELETE run by query() changed, as the server
    // counts them for its caller.
    virtual long long rowsChanged() const = 0;

    // The Oracle error text a statement fails with, or "" when it runs.
    std::string errorOf(const std::string &oracleSql, const TextBinds &binds = {});
    // Runs statements that must succeed (fixture data), failing the test otherwise.
    void run(const std::vector<std::string> &oracleStatements);
};

// A case of a statement table: the statement, its binds, and the one value of its one row
// or the error text it fails with.
struct OutcomeCase
{
    std::string sql;
    TextBinds binds;
    const char *result;
    // false: the embedded server does not give Oracle's answer yet, and the case is left out
    // there.
    bool onEmbedded = true;
};
// What a statement gives as such: its one value, "(n rows)" for another shape, or the error.
std::string outcomeOf(Backend &b, const std::string &oracleSql, const TextBinds &binds = {});
void expectOutcomes(Backend &b, const std::vector<OutcomeCase> &cases);
// Every value a statement gives, rows joined by ";" and a row's values by ","; or the error.
std::string rowsTextOf(Backend &b, const std::string &oracleSql, const TextBinds &binds = {});

// An Oracle expression for a day count: a DATE literal plus the days.
std::string dayCount(double days);

std::unique_ptr<Backend> makeSqliteBackend();
// nullptr, with the reason, when no PostgreSQL cluster can be had.
std::unique_ptr<Backend> makePostgresBackend(std::string &whyNot);

std::string backendName(const ::testing::TestParamInfo<BackendKind> &info);

// A case table run on every back end; each case gets a fresh, empty fixture with the NLS
// settings DD/MM/YYYY and ".,".
class OnBothBackends : public ::testing::TestWithParam<BackendKind>
{
protected:
    void SetUp() override;
    Backend &b() { return *m_backend; }

    std::unique_ptr<Backend> m_backend;
};

} // namespace korax::server::dialect::test

#define KORAX_ON_BOTH_BACKENDS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                              \
                             ::testing::Values(::korax::server::dialect::test::BackendKind::Sqlite, \
                                               ::korax::server::dialect::test::BackendKind::Postgres), \
                             ::korax::server::dialect::test::backendName)
