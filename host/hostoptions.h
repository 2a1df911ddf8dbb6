#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// A command line the host cannot run with; what() says what is wrong.
class HostUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// korax-host (--data DIR | --server URL) --user U --password P [--language 1|2|3] [--company N]
// [--nonmodal]
struct HostOptions
{
    // The connection's "SERVER NAME": the data directory or the PostgreSQL server's URL.
    QString serverName;
    QString user;
    QString password;
    int language = 1;
    int company = 1;
    bool nonModal = false;

    // arguments[0] is the program. Without --password, KORAX_HOST_PASSWORD is used, which
    // keeps the password out of the process list.
    static HostOptions parse(const QStringList &arguments);
    static QString usage();
};
