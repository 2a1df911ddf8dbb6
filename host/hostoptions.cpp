#include "hostoptions.h"

#include "korax/db/servername.h"

#include "command_line.h"

#include <QProcessEnvironment>

#include <stdexcept>
#include <string>
#include <vector>

HostOptions HostOptions::parse(const QStringList &arguments)
{
    namespace tool = korax::server::tool;
    std::vector<std::string> words;
    for (const QString &argument : arguments.mid(1))
        words.push_back(argument.toStdString());
    HostOptions options;
    try {
        const tool::CommandLine cl(words, {{"data", "server", "user", "password", "language", "company"},
                                           {"nonmodal"},
                                           {}});
        auto text = [&](const char *name) { return QString::fromStdString(cl.value(name).value_or(std::string())); };
        if (!cl.positional().empty())
            throw HostUsageError("Unexpected argument '" + cl.positional().front() + "'");
        options.serverName = korax::db::serverNameOf(text("data"), text("server"));
        options.user = text("user");
        if (options.user.isEmpty())
            throw HostUsageError("--user is required");
        options.password = cl.value("password") ? text("password")
                                                : QProcessEnvironment::systemEnvironment().value(
                                                      QStringLiteral("KORAX_HOST_PASSWORD"));
        if (options.password.isEmpty())
            throw HostUsageError("--password is required (or KORAX_HOST_PASSWORD)");
        options.language = int(cl.number("language", 1, 1, 3));
        options.company = int(cl.number("company", 1, 0, 999999));
        options.nonModal = cl.flag("nonmodal");
    } catch (const std::invalid_argument &error) {
        throw HostUsageError(error.what());
    }
    return options;
}

QString HostOptions::usage()
{
    return QStringLiteral(
        "usage: korax-host (--data DIR | --server URL) --user U --password P [--language 1|2|3]\n"
        "                  [--company N] [--nonmodal]\n"
        "URL is a PostgreSQL server: postgresql://host:port/database, postgresql:///database?host=DIR\n"
        "for the folder DIR of its Unix socket, or that folder alone (the database named after the\n"
        "user); it holds no password.\n"
        "The password may come from KORAX_HOST_PASSWORD instead of --password; the password of "
        "the role KORAX_USER comes from KORAX_ROLE_PASSWORD.\n");
}
