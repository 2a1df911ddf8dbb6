#pragma once

#include "tempserver.h"

#include <QString>
#include <QStringList>

// One small demo server per test program, in a temporary directory removed at exit.
class TestServer
{
public:
    static const TestServer &instance();

    QString dataDir() const { return m_server.dataDir(); }
    QString user() const { return m_server.user(); }
    QString password() const { return m_server.password(); }
    QString rolePassword() const { return m_server.rolePassword(); }

    // A parameter list that logs in to the test server, with the lines the host adds.
    QStringList loginParams() const;

private:
    TestServer();
    const korax::test::TempServer &m_server;
};
