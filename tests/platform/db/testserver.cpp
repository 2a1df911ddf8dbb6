#include "testserver.h"

#include "tempserver.h"

namespace {

korax::test::TempServer &server()
{
    static korax::test::TempServer server([] {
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
    }());
    return server;
}

} // namespace

const TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
{
    server();
}

QString TestServer::dataDir() const
{
    return server().dataDir();
}

QStringList TestServer::loginParams() const
{
    return {QStringLiteral("SERVER NAME=") + dataDir(),
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("USER NAME=") + user(),
            QStringLiteral("PASSWORD=") + password(),
            QStringLiteral("DEFAULT COMPANY=1")};
}
