#pragma once

#include <korax/server/session.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace korax::server::test {

inline const char *kUser = "scott";
inline const char *kPassword = "tiger-2024";
inline const char *kRolePassword = "papel-do-korax";

using Row = std::vector<Value>;
using Binds = std::vector<std::pair<std::string, Value>>;

// A server in a temporary directory, optionally with generated plant data.
class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    // Creates the server (empty schema unless demo sizes are given).
    void createServer(bool demo = false, int products = 20, int boxes = 15, int inventories = 6,
                      std::uint64_t seed = 7);
    std::unique_ptr<Session> login();
    std::string dataDir() const { return m_dataDir; }

    QTemporaryDir m_tmp;
    std::string m_dataDir;
};

// Runs a statement and returns every row (queries) or nothing (others).
std::vector<Row> run(Session &session, const std::string &sql, const Binds &binds = {});
// The server's error text of what the action raises; "(no error)" when it raises none.
std::string failureOf(const std::function<void()> &action);
// A fixed day for generated data: 15/06/2026.
double fixedToday();

} // namespace korax::server::test
