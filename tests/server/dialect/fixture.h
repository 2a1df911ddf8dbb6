#pragma once

// A small in-memory server for the dialect tests: the five schemas attached under
// their names, a few tables with DATE columns, the functions registered with a
// fake session, and a fake PPL_SALDO_ANTERIOR table function.

#include "errors.h"
#include "functions.h"
#include "translator.h"

#include <sqlite3.h>

#include <functional>

#include <string>
#include <vector>

namespace korax::server::dialect::test {

class FakeContext : public sqlite::FunctionContext
{
public:
    std::string user() const override { return m_user; }
    std::string nlsDateFormat() const override { return m_format; }
    double now() const override { return m_now; }
    std::string nlsNumericCharacters() const override { return m_numeric; }
    bool linguisticSort() const override { return m_linguistic; }

    std::string m_user = "KORAX";
    std::string m_format = "DD/MM/YYYY";
    double m_now = 46371.5;  // 15/12/2026 12:00
    std::string m_numeric = ".,";
    bool m_linguistic = false;
};

// Rows as text (NULL as "<null>"), numbers and dates printed as backend.h says.
using Rows = std::vector<std::vector<std::string>>;

class Fixture
{
public:
    Fixture();
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    // Runs raw SQLite text; throws on error.
    void exec(const std::string &sql);
    // Translates Oracle SQL and runs it; binds by name (case-insensitive).
    // Throws korax::server::Error with the Oracle text on failure.
    Rows query(const std::string &oracleSql,
               const std::vector<std::pair<std::string, std::string>> &binds = {},
               std::vector<std::string> *columnNames = nullptr);
    Translation translate(const std::string &oracleSql) const;
    // Which attached schema holds a table, for constraint messages.
    sqlite::SchemaOfTable schemaOf() const;
    // The Oracle error text a statement fails with, or "" when it runs.
    std::string errorOf(const std::string &oracleSql);

    sqlite3 *db = nullptr;
    long long rowsChanged = 0;  // by the last INSERT, UPDATE or DELETE query() ran
    // Asked at each turn of a block's loop: true stops the block with ORA-01013, as a
    // session's cancel does (unset: never).
    std::function<bool()> cancelled;
    FakeContext context;
    Catalogue catalogue;
};

} // namespace korax::server::dialect::test
