#pragma once

#include "korax/db/export.h"
#include "korax/db/handletable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korax::db {

class DataSet;
class DriverConnection;

// A connection component. It is known in its session by databaseName (the alias
// queries name), and is either closed, logged in by itself with its parameter
// list, or attached to a connection handle opened elsewhere (the host's).
class KORAX_DB_EXPORT Database : public QObject
{
    Q_OBJECT

public:
    using AfterConnect = std::function<void(Database &)>;
    // May change the copy of the parameter list used to log in.
    using LoginHandler = std::function<void(Database &, QStringList &loginParams)>;

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    QString driverName() const { return m_driverName; }
    void setDriverName(const QString &name);
    QString sessionName() const { return m_sessionName; }
    void setSessionName(const QString &name);

    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool prompt) { m_loginPrompt = prompt; }
    void setLoginHandler(LoginHandler handler) { m_loginHandler = std::move(handler); }

    // "NAME=value" lines, in order. Replaceable only while closed.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines);
    QString paramValue(const QString &name) const;

    // Runs right after a self-login (not after attach). A failure in it reaches
    // whoever caused the login; the connection stays open.
    void setAfterConnect(AfterConnect handler) { m_afterConnect = std::move(handler); }

    // Logs in with the parameter list, without asking the user.
    void open();
    // Closes the datasets, then lets the connection go. A connection this database
    // opened itself is logged out once no other database is attached to it.
    void close();
    void attach(ConnectionHandle handle);
    void detach() { close(); }
    void closeDataSets();

    bool isConnected() const { return m_connection != nullptr; }
    bool isAttached() const { return isConnected() && !m_ownsHandle; }
    ConnectionHandle handle() const { return m_handle; }
    QString userName() const;
    // Stops the statement running on this database's connection: it fails with
    // ORA-01013 and changes nothing. Callable from another thread while it runs.
    void cancel();

    // The live connection, logging in first when closed. For the layer's datasets.
    DriverConnection &connection();
    void registerDataSet(DataSet *dataSet);
    void unregisterDataSet(DataSet *dataSet);
    QList<DataSet *> dataSets() const;

signals:
    void connectedChanged(bool connected);

private:
    void checkClosed(const char *what) const;
    void checkUniqueName() const;

    QString m_databaseName;
    QString m_driverName = QStringLiteral("ORACLE");
    QString m_sessionName = QStringLiteral("Default");
    bool m_loginPrompt = false;
    LoginHandler m_loginHandler;
    QStringList m_params;
    AfterConnect m_afterConnect;

    std::shared_ptr<DriverConnection> m_connection;
    ConnectionHandle m_handle = 0;
    bool m_ownsHandle = false;
    QList<QPointer<DataSet>> m_dataSets;
};

} // namespace korax::db
