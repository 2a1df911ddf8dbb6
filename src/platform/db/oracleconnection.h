#pragma once

#include "korax/db/driver.h"

#include <korax/server/session.h>

#include <memory>

namespace korax::db {

class OracleConnection : public DriverConnection
{
public:
    explicit OracleConnection(std::unique_ptr<server::Session> session);

    std::unique_ptr<DriverStatement> prepare(const QString &sql) override;
    QString userName() const override;
    void cancel() override;

private:
    std::unique_ptr<server::Session> m_session;
};

} // namespace korax::db
