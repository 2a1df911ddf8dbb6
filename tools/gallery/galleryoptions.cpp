#include "galleryoptions.h"

#include "serverlogin.h"


QString GalleryOptions::usage(const QString &scenarios)
{
    return QStringLiteral(
               "usage: korax-gallery (--data DIR | --server URL) --user U [--password P] [--language 1|2|3]\n"
               "                     [--company N] SCENARIO [arguments]\n"
               "  Starts the module as the host does (its shared windows, then DBSync on the tool's own\n"
               "  connection), opens one shared window and, when it closes, prints its result.\n"
               "  The role password is read from KORAX_ROLE_PASSWORD; without --password the user's\n"
               "  password is read from KORAX_PASSWORD. URL is a PostgreSQL server,\n"
               "  postgresql://host:port/database or the folder of its Unix socket; it holds no password.\n"
               "scenarios:\n")
           + scenarios;
}

namespace {

int numberOption(const QString &name, const QString &text, int low, int high)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high)
        throw UsageError(name.toStdString() + " needs a number from " + std::to_string(low) + " to "
                         + std::to_string(high) + ", not '" + text.toStdString() + "'");
    return number;
}

} // namespace

GalleryOptions GalleryOptions::parse(const QStringList &arguments, const QString &environmentPassword,
                                     const QString &environmentRolePassword)
{
    GalleryOptions options;
    QString dataDir;
    QString server;
    bool passwordGiven = false;
    int i = 0;
    for (; i < arguments.size() && arguments[i].startsWith(QLatin1String("--")); ++i) {
        const QString &argument = arguments[i];
        if (i + 1 >= arguments.size())
            throw UsageError(argument.toStdString() + " needs a value");
        const QString value = arguments[++i];
        if (argument == QLatin1String("--data")) {
            dataDir = value;
        } else if (argument == QLatin1String("--server")) {
            server = value;
        } else if (argument == QLatin1String("--user")) {
            options.user = value;
        } else if (argument == QLatin1String("--password")) {
            options.password = value;
            passwordGiven = true;
        } else if (argument == QLatin1String("--language")) {
            options.language = numberOption(argument, value, 1, 3);
        } else if (argument == QLatin1String("--company")) {
            options.company = numberOption(argument, value, 0, 999999);
        } else {
            throw UsageError("unknown argument: " + argument.toStdString());
        }
    }
    if (i >= arguments.size())
        throw UsageError("no scenario given");
    options.scenario = arguments[i];
    options.scenarioArguments = arguments.mid(i + 1);

    completeServerLogin(options.serverName, dataDir, server, options.user, options.password, passwordGiven,
                        options.rolePassword, environmentPassword, environmentRolePassword);
    return options;
}
