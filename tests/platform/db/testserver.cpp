#include "testserver.h"

#include <korax/server/init.h>

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace {

QTemporaryDir &serverDir()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

const TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
{
    if (!serverDir().isValid())
        throw std::runtime_error("cannot create a temporary directory");
    korax::server::InitOptions options;
    options.dataDir = dataDir().toStdString();
    options.user = user().toStdString();
    options.password = password().toStdString();
    options.rolePassword = rolePassword().toStdString();
    options.demo = true;
    options.products = 12;
    options.boxesPerProduct = 8;
    options.inventories = 4;
    options.seed = 7;
    korax::server::initServer(options);
}

QString TestServer::dataDir() const
{
    return serverDir().filePath(QStringLiteral("server"));
}

QStringList TestServer::loginParams() const
{
    return {QStringLiteral("SERVER NAME=") + dataDir(),
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("USER NAME=") + user(),
            QStringLiteral("PASSWORD=") + password(),
            QStringLiteral("DEFAULT COMPANY=1")};
}
