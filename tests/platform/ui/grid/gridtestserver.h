#pragma once

#include <korax/db/database.h>
#include <korax/db/query.h>

#include <QString>

#include <memory>

// One small demo server per test program (temporary directory, removed at
// exit) and the "Data_Base" connection every test's queries run on.
class GridTestServer
{
public:
    static GridTestServer &instance();

    korax::db::Database &database() { return *m_database; }
    // A query on "Data_Base" with the given statement (not opened).
    std::unique_ptr<korax::db::Query> query(const QString &sql, QObject *parent = nullptr) const;
    // A statement of exactly `rows` rows (crossing the demo's boxes), numbered by N.
    static QString generatedRows(int rows);

private:
    GridTestServer();

    std::unique_ptr<korax::db::Database> m_database;
};
