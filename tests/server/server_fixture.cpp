#include "server_fixture.h"

#include <korax/server/demo.h>
#include <korax/server/init.h>
#include <korax/server/settings.h>

#include <fstream>
#include <sstream>

namespace korax::server::test {

void ServerFixture::SetUp()
{
    ASSERT_TRUE(m_tmp.isValid());
    m_dataDir = m_tmp.filePath("server").toStdString();
}

void ServerFixture::createServer(bool demo, int products, int boxes, int inventories,
                                 std::uint64_t seed)
{
    InitOptions options;
    options.dataDir = m_dataDir;
    options.user = kUser;
    options.password = kPassword;
    options.rolePassword = kRolePassword;
    initServer(options);
    if (demo) {
        DemoOptions d;
        d.products = products;
        d.boxesPerProduct = boxes;
        d.inventories = inventories;
        d.seed = seed;
        d.today = fixedToday();
        generateDemoData(m_dataDir, d);
    }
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

std::string resource(const std::string &name)
{
    std::ifstream in(std::string(KORAX_SERVER_TEST_RESOURCES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double fixedToday()
{
    return dayCount(2026, 6, 15);
}

} // namespace korax::server::test
