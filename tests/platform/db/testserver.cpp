#include "testserver.h"

namespace {

korax::test::ServerOptions serverOptions()
{
    korax::test::ServerOptions options;
    options.user = "tester";
    options.password = "s3cret-pw";
    options.rolePassword = "role-pw";
    options.demo = true;
    options.products = 12;
    options.boxesPerProduct = 8;
    options.inventories = 4;
    options.seed = 7;
    return options;
}

} // namespace

const TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
    : m_server(korax::test::programServer(serverOptions()))
{
}

QStringList TestServer::loginParams() const
{
    return m_server.loginParams() + QStringList{QStringLiteral("NET PROTOCOL=TNS"), QStringLiteral("DEFAULT COMPANY=1")};
}
