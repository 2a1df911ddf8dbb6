#include "hostoptions.h"

#include "korax/db/servername.h"

#include <QCommandLineParser>
#include <QProcessEnvironment>

namespace {

int numberOption(const QCommandLineParser &parser, const QString &name, int fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok)
        throw HostUsageError(QStringLiteral("--%1 needs a whole number, not '%2'")
                                 .arg(name, parser.value(name)).toStdString());
    return value;
}

QString required(const QCommandLineParser &parser, const QString &name, const QString &fallback = {})
{
    const QString value = parser.isSet(name) ? parser.value(name) : fallback;
    if (value.isEmpty())
        throw HostUsageError(QStringLiteral("--%1 is required").arg(name).toStdString());
    return value;
}

} // namespace

HostOptions HostOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("data"), QStringLiteral("Server data directory."), QStringLiteral("DIR")},
        {QStringLiteral("server"), QStringLiteral("PostgreSQL server."), QStringLiteral("URL")},
        {QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("U")},
        {QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("P")},
        {QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
         QStringLiteral("N")},
        {QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("N")},
        {QStringLiteral("nonmodal"), QStringLiteral("Keep a main window; open the report from its menu.")},
    });
    if (!parser.parse(arguments))
        throw HostUsageError(parser.errorText().toStdString());
    if (!parser.positionalArguments().isEmpty())
        throw HostUsageError(QStringLiteral("Unexpected argument '%1'")
                                 .arg(parser.positionalArguments().constFirst()).toStdString());

    HostOptions options;
    try {
        options.serverName = korax::db::serverNameOf(parser.value(QStringLiteral("data")),
                                                     parser.value(QStringLiteral("server")));
    } catch (const std::invalid_argument &error) {
        throw HostUsageError(error.what());
    }
    options.user = required(parser, QStringLiteral("user"));
    options.password = required(parser, QStringLiteral("password"),
                                QProcessEnvironment::systemEnvironment().value(
                                    QStringLiteral("KORAX_HOST_PASSWORD")));
    options.language = numberOption(parser, QStringLiteral("language"), 1);
    if (options.language < 1 || options.language > 3)
        throw HostUsageError("--language must be 1 (Portuguese), 2 (Spanish) or 3 (English)");
    options.company = numberOption(parser, QStringLiteral("company"), 1);
    options.nonModal = parser.isSet(QStringLiteral("nonmodal"));
    return options;
}

QString HostOptions::usage()
{
    return QStringLiteral(
        "usage: korax-host (--data DIR | --server URL) --user U --password P [--language 1|2|3]\n"
        "                  [--company N] [--nonmodal]\n"
        "URL is a PostgreSQL server, postgresql://host:port/database, or the folder of its Unix "
        "socket; it holds no password.\n"
        "The password may come from KORAX_HOST_PASSWORD instead of --password; the password of "
        "the role KORAX_USER comes from KORAX_ROLE_PASSWORD.\n");
}
