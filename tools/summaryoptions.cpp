#include "summaryoptions.h"

#include "serverlogin.h"

#include "command_line.h"

#include <stdexcept>
#include <string>
#include <vector>

QString SummaryOptions::usage()
{
    return QStringLiteral(
        "usage: inventory-summary (--data DIR | --server URL) --user U [--password P] --inventory N\n"
        "                         [--pdf FILE] [--xlsx FILE] [--labels]\n"
        "  Writes the physical inventory summary of inventory N as a PDF file, and/or its rows\n"
        "  as an xlsx workbook (sheet \"Relatório\"); at least one of the two.\n"
        "  --labels        list the labels read under each product\n"
        "  --server URL    a PostgreSQL server in place of the data directory:\n"
        "                  postgresql://host:port/database, postgresql:///database?host=DIR for\n"
        "                  the folder DIR of its Unix socket, or that folder alone (the database\n"
        "                  named after the user); it holds no password\n"
        "  The role password is read from KORAX_ROLE_PASSWORD; without --password the user's\n"
        "  password is read from KORAX_PASSWORD.\n");
}

SummaryOptions SummaryOptions::parse(const QStringList &arguments, const QString &environmentPassword,
                                     const QString &environmentRolePassword)
{
    std::vector<std::string> words;
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    const korax::server::tool::CommandLine cl = [&] {
        try {
            return korax::server::tool::CommandLine(
                words, {{"data", "server", "user", "password", "inventory", "pdf", "xlsx"}, {"labels"}, {}});
        } catch (const std::invalid_argument &error) {
            throw UsageError(error.what());
        }
    }();
    auto text = [&](const char *name) { return QString::fromStdString(cl.value(name).value_or(std::string())); };
    if (!cl.positional().empty())
        throw UsageError("unknown argument: " + cl.positional().front());

    SummaryOptions options;
    options.labels = cl.flag("labels");
    options.user = text("user");
    options.password = text("password");
    options.pdfFile = text("pdf");
    options.xlsxFile = text("xlsx");
    if (const auto inventory = cl.value("inventory")) {
        const auto number = korax::server::tool::wholeNumber(*inventory, 0, 9999999999LL);
        if (!number)
            throw UsageError("--inventory needs an inventory number, not '" + *inventory + "'");
        options.inventory = double(*number);
    }
    completeServerLogin(options.serverName, text("data"), text("server"), options.user, options.password,
                        cl.value("password").has_value(), options.rolePassword, environmentPassword,
                        environmentRolePassword);
    if (options.pdfFile.isEmpty() && options.xlsxFile.isEmpty())
        throw UsageError("--pdf FILE or --xlsx FILE is required");
    if (!cl.value("inventory"))
        throw UsageError("--inventory N is required");
    return options;
}
