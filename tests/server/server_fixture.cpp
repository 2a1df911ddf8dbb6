#include "server_fixture.h"

#include "tempserver.h"

#include <korax/server/attempts.h>
#include <korax/server/error.h>
#include <korax/server/settings.h>

#include <mutex>

namespace korax::server::test {

void ServerFixture::SetUp()
{
    ASSERT_TRUE(m_tmp.isValid());
    m_dataDir = m_tmp.filePath("server").toStdString();
}

void ServerFixture::createServer(bool demo, int products, int boxes, int inventories,
                                 std::uint64_t seed)
{
    korax::test::ServerOptions options;
    options.user = kUser;
    options.password = kPassword;
    options.rolePassword = kRolePassword;
    options.demo = demo;
    options.products = products;
    options.boxesPerProduct = boxes;
    options.inventories = inventories;
    options.seed = seed;
    options.today = fixedToday();
    korax::test::createServer(QString::fromStdString(m_dataDir), options);
}

std::unique_ptr<Session> ServerFixture::login()
{
    return Session::login(m_dataDir, kUser, kPassword);
}

std::vector<Row> run(Session &session, const std::string &sql, const Binds &binds)
{
    auto statement = session.prepare(sql);
    for (const auto &[name, value] : binds)
        statement->bind(name, value);
    statement->execute();
    std::vector<Row> rows;
    if (!statement->isQuery())
        return rows;
    while (statement->next()) {
        Row row;
        for (int c = 0; c < int(statement->columns().size()); ++c)
            row.push_back(statement->value(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

double fixedToday()
{
    return dayCount(2026, 6, 15);
}

std::string failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.what();
    }
    return "(no error)";
}

struct RecordedWaits::Shared
{
    std::mutex mutex;
    std::vector<long long> waits;
};

RecordedWaits::RecordedWaits() : m_shared(std::make_shared<Shared>())
{
    setAttemptWaiter([shared = m_shared](std::chrono::milliseconds wait) {
        const std::lock_guard lock(shared->mutex);
        shared->waits.push_back(wait.count());
    });
}

RecordedWaits::~RecordedWaits()
{
    setAttemptWaiter({});
}

std::vector<long long> RecordedWaits::take()
{
    const std::lock_guard lock(m_shared->mutex);
    return std::exchange(m_shared->waits, {});
}

void expectRefusedAttemptsToSlowDown(const LogIn &logIn)
{
    using Waits = std::vector<long long>;
    RecordedWaits waits;
    auto refusedLogIn = [&](const std::string &user, const std::string &password) {
        EXPECT_EQ(failureOf([&] { logIn(user, password); }), "ORA-01017: invalid username/password; logon denied")
            << user;
    };
    logIn(kUser, kPassword);
    // Unknown users and wrong passwords count alike.
    for (const char *user : {kUser, "nobody", kUser, "nobody", kUser, kUser})
        refusedLogIn(user, "not-the-password");
    EXPECT_EQ(waits.take(), (Waits{250, 500, 1000}));
    auto first = logIn(kUser, kPassword);
    for (int i = 0; i < 4; ++i)
        refusedLogIn("nobody", "not-the-password");
    EXPECT_EQ(waits.take(), (Waits{250})) << "an accepted log-in starts the count again";

    auto second = logIn(kUser, kPassword);
    const std::string wrongRole = "set role korax_user identified by errada";
    const std::string unknownRole = "set role outro_papel identified by x";
    for (const std::string *statement : {&wrongRole, &unknownRole, &wrongRole, &unknownRole, &wrongRole})
        EXPECT_NE(failureOf([&] { run(*first, *statement); }), "(no error)");
    EXPECT_EQ(waits.take(), (Waits{250, 500}));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(failureOf([&] { run(*second, wrongRole); }), "(no error)");
    EXPECT_EQ(waits.take(), Waits{}) << "each session counts its own";
    run(*first, std::string("set role korax_user identified by \"") + kRolePassword + "\"");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(failureOf([&] { run(*first, wrongRole); }),
                  "ORA-01979: missing or invalid password for role 'KORAX_USER'");
    EXPECT_EQ(waits.take(), (Waits{250})) << "the role's password starts the count again";
}

} // namespace korax::server::test
