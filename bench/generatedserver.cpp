#include "generatedserver.h"

#include <korax/server/init.h>
#include <korax/server/session.h>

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

QString summaryServer(const QString &root, int products, int boxesPerProduct, std::uint64_t seed)
{
    return generatedServer(root,
                           QStringLiteral("summary-p%1-b%2-s%3-w1").arg(products).arg(boxesPerProduct).arg(seed),
                           products, boxesPerProduct, seed, true);
}

// The inventory with the most products among those of a situation at least `from` (the
// lowest id among equals).
static std::pair<int, int> largestInventory(const QString &dir, int from, const char *what)
{
    auto session = korax::server::Session::login(dir.toStdString(), kUser, kPassword);
    auto statement = session->prepare(
        "select ip.id_inventario, count(*) n from korax_pcp.inventario_produto ip, "
        "korax_pcp.inventario i where i.id_inventario = ip.id_inventario and i.situacao >= "
        + std::to_string(from) + " group by ip.id_inventario order by 2 desc, 1");
    statement->execute();
    if (!statement->next())
        throw std::runtime_error(std::string("the generated plant holds no ") + what + " inventory");
    return {int(statement->value(0).asInteger()), int(statement->value(1).asInteger())};
}

std::pair<int, int> largestCountedInventory(const QString &dir)
{
    return largestInventory(dir, 1, "counted");
}

std::pair<int, int> largestFinishedInventory(const QString &dir)
{
    return largestInventory(dir, 2, "finished");
}

} // namespace bench
