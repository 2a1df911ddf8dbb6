#pragma once

#include "korax/db/driver.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

// A real server connection that notes every statement it prepares and every value bound,
// and fails, as the server would, the statements holding a chosen fragment.
class ScriptedConnection : public korax::db::DriverConnection
{
public:
    struct Bind
    {
        QString sql;
        QString name;
        QVariant value;
    };

    explicit ScriptedConnection(std::unique_ptr<korax::db::DriverConnection> connection)
        : m_connection(std::move(connection))
    {
    }

    // Statements holding `fragment` (any case) fail with `message`.
    void fail(const QString &fragment, const QString &message) { m_failures.insert(fragment, message); }
    void succeed() { m_failures.clear(); }

    QStringList statements() const { return m_statements; }
    const std::vector<Bind> &binds() const { return m_binds; }
    void forget()
    {
        m_statements.clear();
        m_binds.clear();
    }

    std::unique_ptr<korax::db::DriverStatement> prepare(const QString &sql) override;
    QString userName() const override { return m_connection->userName(); }
    void cancel() override { m_connection->cancel(); }

    void noteBind(const QString &sql, const QString &name, const QVariant &value)
    {
        m_binds.push_back({sql, name, value});
    }

private:
    std::unique_ptr<korax::db::DriverConnection> m_connection;
    QMap<QString, QString> m_failures;
    QStringList m_statements;
    std::vector<Bind> m_binds;
};
