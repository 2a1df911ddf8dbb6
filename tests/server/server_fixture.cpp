#include "server_fixture.h"

#include "tempserver.h"

#include <korax/server/error.h>
#include <korax/server/settings.h>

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

} // namespace korax::server::test
