#pragma once

#include <QString>
#include <QStringList>

// korax-gallery [common options] SCENARIO [scenario arguments]
struct GalleryOptions
{
    // The connection's "SERVER NAME": the data directory or the PostgreSQL server's URL.
    QString serverName;
    QString user;
    QString password;
    QString rolePassword;
    int language = 1;
    int company = 1;
    QString scenario;
    // Everything after the scenario's name.
    QStringList scenarioArguments;

    // arguments without the program name. The role password comes from the environment
    // (KORAX_ROLE_PASSWORD); the user's password from --password or KORAX_PASSWORD.
    // Throws UsageError.
    static GalleryOptions parse(const QStringList &arguments, const QString &environmentPassword,
                                const QString &environmentRolePassword);
    // `scenarios`: one line per scenario, already formatted.
    static QString usage(const QString &scenarios);
};
