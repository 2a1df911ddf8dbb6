#pragma once

#include <korax/server/session.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

// While alive, refused password attempts record their waits (milliseconds) instead of sleeping.
class RecordedWaits
{
public:
    RecordedWaits();
    ~RecordedWaits();
    RecordedWaits(const RecordedWaits &) = delete;
    RecordedWaits &operator=(const RecordedWaits &) = delete;
    // The waits since the last call.
    std::vector<long long> take();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

// Log-ins through `logIn` and SET ROLE ... IDENTIFIED BY in the sessions it opens: the first
// three refusals in a row answer at once, later ones wait longer each time; an accepted
// password starts the count again, for log-ins across the process, for roles per session.
using LogIn = std::function<std::unique_ptr<Session>(const std::string &user, const std::string &password)>;
void expectRefusedAttemptsToSlowDown(const LogIn &logIn);

} // namespace korax::server::test
