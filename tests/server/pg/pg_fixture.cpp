#include "pg_fixture.h"

#include <korax/server/init.h>
#include <korax/server/session.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace korax::server::test {

void PgFixture::SetUp()
{
    KORAX_REQUIRE_PG_CLUSTER();
    m_db = std::make_unique<korax::test::PgTestDatabase>(*korax::test::PgCluster::instance());
    m_user = m_db->uniqueUser("scott");
}

InitOptions plantOptions(const std::string &server, const std::string &user, bool demo, int products, int boxes,
                         int inventories, std::uint64_t seed)
{
    InitOptions options;
    options.server = server;
    options.user = user;
    options.password = kPassword;
    options.rolePassword = kRolePassword;
    options.demo = demo;
    options.products = products;
    options.boxesPerProduct = boxes;
    options.inventories = inventories;
    options.seed = seed;
    options.today = fixedToday();
    return options;
}

void PgFixture::initPg(bool demo, int products, int boxes, int inventories, std::uint64_t seed)
{
    initServer(plantOptions(m_db->adminUrl(), m_user, demo, products, boxes, inventories, seed));
}

std::unique_ptr<Session> PgFixture::loginPgUser()
{
    return Session::login(m_db->userUrl(), m_user, kPassword);
}

std::unique_ptr<Session> PgFixture::loginPgAdmin()
{
    return Session::login(m_db->adminUrl(), {}, {});
}

void BothServersFixture::SetUp()
{
    PgFixture::SetUp();
    if (IsSkipped())
        return;
    korax::test::ServerOptions options;
    options.user = kUser;
    options.password = kPassword;
    options.rolePassword = kRolePassword;
    options.demo = true;
    options.products = 20;
    options.boxesPerProduct = 15;
    options.inventories = 6;
    options.seed = 7;
    options.today = fixedToday();
    m_embedded = std::make_unique<korax::test::TempServer>(options);
    initPg(true, options.products, options.boxesPerProduct, options.inventories, options.seed);
}

std::unique_ptr<Session> BothServersFixture::loginEmbedded()
{
    return Session::login(m_embedded->dataDir().toStdString(), kUser, kPassword);
}

std::vector<std::pair<const char *, std::unique_ptr<Session>>> BothServersFixture::bothServers()
{
    std::vector<std::pair<const char *, std::unique_ptr<Session>>> sessions;
    sessions.emplace_back("embedded", loginEmbedded());
    sessions.emplace_back("PostgreSQL", loginPgUser());
    return sessions;
}

std::string timestampOf(double dayCount)
{
    using namespace std::chrono;
    const long long perDay = 86400LL * 1000000LL;
    long long micros = std::llround(dayCount * 86400.0) * 1000000LL;
    long long days = micros / perDay;
    long long rest = micros % perDay;
    if (rest < 0) {
        rest += perDay;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days - 25569}}};
    const long long s = rest / 1000000;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld.%06lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), s / 3600, s / 60 % 60, s % 60,
                  rest % 1000000);
    return buf;
}

} // namespace korax::server::test
