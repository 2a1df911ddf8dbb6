#include "summaryoptions.h"

#include "serverlogin.h"

QString SummaryOptions::usage()
{
    return QStringLiteral(
        "usage: inventory-summary (--data DIR | --server URL) --user U [--password P] --inventory N\n"
        "                         [--pdf FILE] [--xlsx FILE] [--labels]\n"
        "  Writes the physical inventory summary of inventory N as a PDF file, and/or its rows\n"
        "  as an xlsx workbook (sheet \"Relatório\"); at least one of the two.\n"
        "  --labels        list the labels read under each product\n"
        "  --server URL    a PostgreSQL server, postgresql://host:port/database or the folder of\n"
        "                  its Unix socket, in place of the data directory; it holds no password\n"
        "  The role password is read from KORAX_ROLE_PASSWORD; without --password the user's\n"
        "  password is read from KORAX_PASSWORD.\n");
}

SummaryOptions SummaryOptions::parse(const QStringList &arguments, const QString &environmentPassword,
                                     const QString &environmentRolePassword)
{
    SummaryOptions options;
    QString inventory;
    QString dataDir;
    QString server;
    bool passwordGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--labels")) {
            options.labels = true;
            continue;
        }
        QString *target = nullptr;
        if (argument == QLatin1String("--data")) {
            target = &dataDir;
        } else if (argument == QLatin1String("--server")) {
            target = &server;
        } else if (argument == QLatin1String("--user")) {
            target = &options.user;
        } else if (argument == QLatin1String("--password")) {
            target = &options.password;
            passwordGiven = true;
        } else if (argument == QLatin1String("--inventory")) {
            target = &inventory;
        } else if (argument == QLatin1String("--pdf")) {
            target = &options.pdfFile;
        } else if (argument == QLatin1String("--xlsx")) {
            target = &options.xlsxFile;
        } else {
            throw UsageError("unknown argument: " + argument.toStdString());
        }
        if (i + 1 >= arguments.size())
            throw UsageError(argument.toStdString() + " needs a value");
        *target = arguments[++i];
    }

    completeServerLogin(options.serverName, dataDir, server, options.user, options.password, passwordGiven,
                        options.rolePassword, environmentPassword, environmentRolePassword);
    if (options.pdfFile.isEmpty() && options.xlsxFile.isEmpty())
        throw UsageError("--pdf FILE or --xlsx FILE is required");
    if (inventory.isEmpty())
        throw UsageError("--inventory N is required");
    bool ok = false;
    const qlonglong number = inventory.toLongLong(&ok);
    if (!ok || number < 0)
        throw UsageError("--inventory needs an inventory number, not '" + inventory.toStdString() + "'");
    options.inventory = double(number);
    return options;
}
