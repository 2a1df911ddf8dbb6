#pragma once

#include "korax/db/driver.h"

namespace korax::db {

// The "ORACLE" driver: a session of the embedded server. "SERVER NAME" names the
// data directory, "USER NAME" and "PASSWORD" log in. A "SERVER NAME" that is a
// postgresql:// URL opens a session of that PostgreSQL server instead (its statements are
// PostgreSQL's own SQL until the Oracle dialect reaches it).
class OracleDriver : public Driver
{
public:
    QString name() const override;
    std::unique_ptr<DriverConnection> connect(const QStringList &params) override;
};

} // namespace korax::db
