#include "testserver.h"

namespace {

const korax::test::ServerOptions kOptions{.user = "tester", .password = "s3cret-pw", .rolePassword = "role-pw",
                                          .demo = true, .products = 12, .boxesPerProduct = 8, .inventories = 4,
                                          .seed = 7};

} // namespace

const TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
    : m_server(korax::test::programServer(kOptions))
{
}

QStringList TestServer::loginParams() const
{
    return m_server.loginParams() + QStringList{QStringLiteral("NET PROTOCOL=TNS"), QStringLiteral("DEFAULT COMPANY=1")};
}
