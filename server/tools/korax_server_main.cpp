// korax-server: create a server in a data directory and run Oracle-dialect SQL on it.
#include "command_line.h"
#include "result_table.h"

#include <korax/server/address.h>
#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <cctype>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>

using namespace korax::server;

namespace {

const char *kUsage
    = "usage:\n"
      "  korax-server init --data DIR [--demo] [--products N] [--boxes N] [--inventories N]\n"
      "                    [--seed N] --user U --password P [--role-password R]\n"
      "  korax-server sql --data DIR --user U --password P [--bind NAME=VALUE]... \"statement\"\n"
      "  korax-server init --server URL [--demo ...] --user U --password P [--role-password R]\n"
      "  korax-server sql --server URL [--user U --password P] [--bind NAME=VALUE]... \"statement\"\n"
      "A server is a PostgreSQL database: postgresql://user@host:port/database or the folder of\n"
      "its Unix socket. init creates the schemas there as the URL's user (its password from\n"
      "PGPASSWORD or ~/.pgpass) and the plant user U; sql runs the same Oracle SQL as with\n"
      "--data, as U when given, else as the URL's user.\n"
      "The role password may come from KORAX_ROLE_PASSWORD and the user's password from\n"
      "KORAX_PASSWORD instead of the command line.\n";

constexpr std::size_t kMinimumPasswordLength = 8;

std::string required(const tool::CommandLine &cl, const std::string &name, const char *env = nullptr)
{
    if (auto v = cl.value(name))
        return *v;
    if (env) {
        if (const char *e = std::getenv(env); e && *e)
            return e;
    }
    throw std::invalid_argument("--" + name + " is required"
                                + (env ? std::string(" (or ") + env + ")" : std::string()));
}

std::string upper(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A bound value: a number when the text is a finite decimal number ("12", "-1.5",
// "2e3"), text otherwise ("nan", "Infinity", "0x10" stay words).
Value bindValue(const std::string &text)
{
    const bool decimal = !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string::npos
        && text.find_first_of("0123456789") != std::string::npos;
    if (!decimal)
        return Value::text(text);
    const char *b = text.data();
    const char *e = b + text.size();
    long long i = 0;
    if (auto r = std::from_chars(b, e, i); r.ec == std::errc() && r.ptr == e)
        return Value::integer(i);
    double d = 0;
    if (auto r = std::from_chars(b, e, d); r.ec == std::errc() && r.ptr == e && std::isfinite(d))
        return Value::real(d);
    return Value::text(text);
}

int runInit(const tool::CommandLine &cl)
{
    InitOptions options;
    if (cl.value("server") && cl.value("data"))
        throw std::invalid_argument("give --data or --server, not both");
    if (auto server = cl.value("server"))
        options.server = *server;
    else
        options.dataDir = required(cl, "data");
    options.user = required(cl, "user");
    options.password = required(cl, "password", "KORAX_PASSWORD");
    options.rolePassword = required(cl, "role-password", "KORAX_ROLE_PASSWORD");
    if (options.password.size() < kMinimumPasswordLength)
        throw std::invalid_argument("the user's password needs at least "
                                    + std::to_string(kMinimumPasswordLength) + " characters");
    options.demo = cl.flag("demo");
    options.products = int(cl.number("products", options.products));
    options.boxesPerProduct = int(cl.number("boxes", options.boxesPerProduct));
    options.inventories = int(cl.number("inventories", options.inventories));
    options.seed = std::uint64_t(cl.number("seed", (long long)options.seed));
    initServer(options);
    std::cout << "Server created in "
              << (options.server.empty() ? options.dataDir : "the PostgreSQL database at " + options.server);
    if (options.demo) {
        std::cout << " with demo data (" << options.products << " products, about "
                  << options.boxesPerProduct << " boxes each, " << options.inventories
                  << " inventories, seed " << options.seed << ")";
    }
    std::cout << ".\n";
    return 0;
}

// Ctrl-C stops the running statement; the tool then ends with its error.
Session *s_running = nullptr;

void cancelRunning(int)
{
    if (Session *session = s_running)
        session->cancel();
}

int runSql(const tool::CommandLine &cl)
{
    if (cl.positional().size() != 1)
        throw std::invalid_argument("sql needs exactly one statement");
    if (cl.value("server") && cl.value("data"))
        throw std::invalid_argument("give --data or --server, not both");
    std::unique_ptr<Session> session;
    if (auto server = cl.value("server")) {
        const std::string user = cl.value("user").value_or("");
        session = Session::login(postgresAddress(*server), user,
                                 user.empty() ? "" : required(cl, "password", "KORAX_PASSWORD"));
    } else {
        const std::string dataDir = required(cl, "data");
        if (isPostgresAddress(dataDir))
            throw std::invalid_argument("--data names a data directory; give a PostgreSQL server with --server URL");
        session = Session::login(dataDir, required(cl, "user"), required(cl, "password", "KORAX_PASSWORD"));
    }
    s_running = session.get();
    struct Release
    {
        ~Release()
        {
            std::signal(SIGINT, SIG_DFL);
            s_running = nullptr;
        }
    } release;
    std::signal(SIGINT, cancelRunning);
    auto statement = session->prepare(cl.positional().front());
    std::set<std::string> bound;
    for (const std::string &bind : cl.binds()) {
        const auto eq = bind.find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::invalid_argument("--bind needs NAME=VALUE, got '" + bind + "'");
        statement->bind(bind.substr(0, eq), bindValue(bind.substr(eq + 1)));
        bound.insert(upper(bind.substr(0, eq)));
    }
    // A placeholder left without a value would silently run as NULL.
    for (const std::string &name : statement->parameterNames())
        if (!bound.count(upper(name)))
            throw Error(1008, "not all variables bound");
    statement->execute();
    if (statement->isQuery()) {
        tool::printResultTable(*statement, std::cout);
    } else {
        const long long n = statement->rowsAffected();
        std::cout << n << (n == 1 ? " row" : " rows") << " affected.\n";
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    try {
        const tool::CommandLine cl(argc - 2, argv + 2,
                                   {"data", "server", "products", "boxes", "inventories", "seed", "user",
                                    "password", "role-password"},
                                   {"demo"});
        if (command == "init")
            return runInit(cl);
        if (command == "sql")
            return runSql(cl);
        std::cerr << "unknown command '" << command << "'\n" << kUsage;
        return 2;
    } catch (const std::invalid_argument &e) {
        std::cerr << "korax-server: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const Error &e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
