#pragma once

#include <QString>
#include <QStringList>

// One small demo server per test program, in a temporary directory removed at exit.
class TestServer
{
public:
    static const TestServer &instance();

    QString dataDir() const;
    QString user() const { return QStringLiteral("tester"); }
    QString password() const { return QStringLiteral("s3cret-pw"); }
    QString rolePassword() const { return QStringLiteral("role-pw"); }

    // A parameter list that logs in to the test server.
    QStringList loginParams() const;

private:
    TestServer();
};
