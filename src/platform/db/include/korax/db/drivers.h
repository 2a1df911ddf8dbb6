#pragma once

#include "korax/db/driver.h"
#include "korax/db/export.h"

#include <QString>

#include <memory>

namespace korax::db {

// The drivers known to this process, by name (case-insensitive). "ORACLE" is built
// in and created on first use; nothing registers itself at load.
class KORAX_DB_EXPORT Drivers
{
public:
    // Unknown name: DbError.
    static std::shared_ptr<Driver> find(const QString &name);
    // Replaces a driver of the same name.
    static void add(std::shared_ptr<Driver> driver);
    static void remove(const QString &name);
};

} // namespace korax::db
