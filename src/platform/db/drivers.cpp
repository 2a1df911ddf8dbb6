/*
 * Finds drivers by name in a process-wide map that starts out with the Oracle driver.
 */
#include "korax/db/drivers.h"

#include "oracledriver.h"

#include "korax/db/dberror.h"

#include <map>

namespace korax::db {
namespace {

struct DriverMap
{
    std::map<QString, std::shared_ptr<Driver>> byName; // upper-case names
    DriverMap() { byName.emplace(QStringLiteral("ORACLE"), std::make_shared<OracleDriver>()); }
};

// Created on first use, not at load; never destroyed (see the handle table).
DriverMap &driverMap()
{
    static DriverMap *map = new DriverMap;
    return *map;
}

} // namespace

std::shared_ptr<Driver> Drivers::find(const QString &name)
{
    auto &map = driverMap().byName;
    // Normalised the same way as the keys in add() and remove(), so " oracle " finds "ORACLE".
    const auto it = map.find(name.trimmed().toUpper());
    if (it == map.end())
        throw DbError(QStringLiteral("Driver '%1' not found").arg(name));
    return it->second;
}

void Drivers::add(std::shared_ptr<Driver> driver)
{
    // A driver already registered under this name is replaced.
    driverMap().byName[driver->name().trimmed().toUpper()] = std::move(driver);
}

void Drivers::remove(const QString &name)
{
    // An unknown name is ignored; whoever got the driver from find() keeps it alive.
    driverMap().byName.erase(name.trimmed().toUpper());
}

} // namespace korax::db
