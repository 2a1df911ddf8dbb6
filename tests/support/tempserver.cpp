#include "tempserver.h"

#include <korax/server/demo.h>
#include <korax/server/init.h>

#include <memory>
#include <stdexcept>

namespace korax::test {

void createServer(const QString &dataDir, const ServerOptions &options)
{
    korax::server::InitOptions init;
    init.dataDir = dataDir.toStdString();
    init.user = options.user;
    init.password = options.password;
    init.rolePassword = options.rolePassword;
    korax::server::initServer(init);
    if (!options.demo)
        return;
    korax::server::DemoOptions demo;
    demo.products = options.products;
    demo.boxesPerProduct = options.boxesPerProduct;
    demo.inventories = options.inventories;
    demo.seed = options.seed;
    if (options.today)
        demo.today = *options.today;
    korax::server::generateDemoData(init.dataDir, demo);
}

TempServer::TempServer(const ServerOptions &options)
    : m_options(options)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary directory");
    createServer(dataDir(), m_options);
}

QString TempServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("server"));
}

QStringList TempServer::loginParams() const
{
    return {QStringLiteral("SERVER NAME=") + dataDir(), QStringLiteral("USER NAME=") + user(),
            QStringLiteral("PASSWORD=") + password()};
}

const TempServer &programServer(const ServerOptions &options)
{
    static const std::unique_ptr<const TempServer> server = std::make_unique<const TempServer>(options);
    if (!(server->options() == options))
        throw std::logic_error("the test program's server was made with other options");
    return *server;
}

} // namespace korax::test
