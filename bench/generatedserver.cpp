#include "generatedserver.h"

#include <korax/server/init.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace bench {

QString generatedServer(const QString &root, const QString &name, int products, int boxesPerProduct,
                        std::uint64_t seed, bool oneWarehouse)
{
    // a server of each storage version of its own: one made by an earlier build is refused
    const QString dir = QDir(root).filePath(name + QStringLiteral("-v%1").arg(korax::server::storageVersion()));
    const QString ready = QDir(dir).filePath(QStringLiteral("bench-ready"));
    if (QFileInfo::exists(ready))
        return dir;
    if (QFileInfo::exists(dir))
        QDir(dir).removeRecursively();
    QDir().mkpath(root);
    std::fprintf(stderr, "# generating %d products x %d boxes in %s\n", products, boxesPerProduct,
                 qPrintable(dir));
    korax::server::InitOptions init;
    init.dataDir = dir.toStdString();
    init.user = kUser;
    init.password = kPassword;
    init.rolePassword = kRolePassword;
    init.demo = true;
    init.products = products;
    init.boxesPerProduct = boxesPerProduct;
    init.inventories = 3;
    init.seed = seed;
    init.singleWarehouse = oneWarehouse ? 1 : 0;
    korax::server::initServer(init);
    QFile marker(ready);
    if (!marker.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot mark the generated server as ready");
    return dir;
}

} // namespace bench
