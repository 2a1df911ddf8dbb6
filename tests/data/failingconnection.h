#pragma once

#include "korax/db/driver.h"

#include <QString>

#include <memory>

// A real server connection that fails, as the server would, every statement containing a
// chosen fragment. Registered in the handle table, it stands for a host connection whose
// server turns a statement down.
class FailingConnection : public korax::db::DriverConnection
{
public:
    explicit FailingConnection(std::unique_ptr<korax::db::DriverConnection> connection)
        : m_connection(std::move(connection))
    {
    }

    // Empty: nothing fails.
    void failStatementsContaining(const QString &fragment) { m_fragment = fragment; }

    std::unique_ptr<korax::db::DriverStatement> prepare(const QString &sql) override;
    QString userName() const override { return m_connection->userName(); }
    void cancel() override { m_connection->cancel(); }

private:
    std::unique_ptr<korax::db::DriverConnection> m_connection;
    QString m_fragment;
};
