#include "galleryoptions.h"

#include "serverlogin.h"

#include "command_line.h"

#include <stdexcept>
#include <string>
#include <vector>

QString GalleryOptions::usage(const QString &scenarios)
{
    return QStringLiteral(
               "usage: korax-gallery (--data DIR | --server URL) --user U [--password P] [--language 1|2|3]\n"
               "                     [--company N] SCENARIO [arguments]\n"
               "  Starts the module as the host does (its shared windows, then DBSync on the tool's own\n"
               "  connection), opens one shared window and, when it closes, prints its result.\n"
               "  The role password is read from KORAX_ROLE_PASSWORD; without --password the user's\n"
               "  password is read from KORAX_PASSWORD. URL is a PostgreSQL server,\n"
               "  postgresql://host:port/database, postgresql:///database?host=DIR for the folder DIR\n"
               "  of its Unix socket, or that folder alone (the database named after the user); it\n"
               "  holds no password.\n"
               "scenarios:\n")
           + scenarios;
}

GalleryOptions GalleryOptions::parse(const QStringList &arguments, const QString &environmentPassword,
                                     const QString &environmentRolePassword)
{
    namespace tool = korax::server::tool;
    std::vector<std::string> words;
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    GalleryOptions options;
    QString dataDir;
    QString server;
    bool passwordGiven = false;
    try {
        // The scenario's name ends the common options; its own arguments follow it.
        const tool::CommandLine cl(words, {{"data", "server", "user", "password", "language", "company"}, {}, {}, true});
        auto text = [&](const char *name) { return QString::fromStdString(cl.value(name).value_or(std::string())); };
        dataDir = text("data");
        server = text("server");
        options.user = text("user");
        options.password = text("password");
        passwordGiven = cl.value("password").has_value();
        options.language = int(cl.number("language", 1, 1, 3));
        options.company = int(cl.number("company", 1, 0, 999999));
        if (cl.positional().empty())
            throw UsageError("no scenario given");
        options.scenario = QString::fromStdString(cl.positional().front());
        for (auto word = cl.positional().begin() + 1; word != cl.positional().end(); ++word)
            options.scenarioArguments.append(QString::fromStdString(*word));
    } catch (const std::invalid_argument &error) {
        throw UsageError(error.what());
    }

    completeServerLogin(options.serverName, dataDir, server, options.user, options.password, passwordGiven,
                        options.rolePassword, environmentPassword, environmentRolePassword);
    return options;
}
