#pragma once

#include "usageerror.h"

#include <QString>
#include <QStringList>

// What one run of inventory-summary prints, and where.
struct SummaryOptions
{
    // The connection's "SERVER NAME": the data directory or the PostgreSQL server's URL.
    QString serverName;
    QString user;
    QString password;
    QString rolePassword;
    double inventory = 0;
    QString pdfFile;
    QString xlsxFile; // the report query's rows as a workbook
    bool labels = false;

    // arguments without the program name. The role password comes only from the
    // environment (KORAX_ROLE_PASSWORD); the user's password from --password or, to keep
    // it out of the process list, from KORAX_PASSWORD. Throws UsageError.
    static SummaryOptions parse(const QStringList &arguments, const QString &environmentPassword,
                                const QString &environmentRolePassword);
    static QString usage();
};
