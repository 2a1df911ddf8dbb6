// korax-server: create a server in a data directory and run Oracle-dialect SQL on it.
#include "command_line.h"
#include "result_table.h"
#include "server_url.h"
#include "sql_script.h"

#include <korax/server/address.h>
#include <korax/server/error.h>
#include <korax/server/init.h>
#include <korax/server/session.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

using namespace korax::server;

namespace {

const char *kUsage
    = "usage:\n"
      "  korax-server init (--data DIR | --server URL) --user U --password P --role-password R\n"
      "                    [--demo [--products N] [--boxes N] [--inventories N] [--seed N]]\n"
      "  korax-server sql (--data DIR | --server URL) [--user U --password P]\n"
      "                   [--bind NAME=VALUE]... [--format table|tsv|csv] \"statement\"\n"
      "  korax-server sql (--data DIR | --server URL) [--user U --password P]\n"
      "                   [--bind NAME=VALUE]... [--format table|tsv|csv] [--continue] [--file F]\n"
      "init creates a server: its schemas, the role KORAX_USER with the role password R and the\n"
      "plant user U (--demo adds generated plant data: up to 100000 products, 10000 boxes each,\n"
      "1000 inventories). sql runs Oracle-dialect SQL as U (--data needs U; on a PostgreSQL\n"
      "server without --user, as the URL's user). Without a statement, sql runs a script from\n"
      "--file F or standard input in one session, each statement ended as in SQL*Plus (';' at the\n"
      "end of a line, a line with only '/' after a BEGIN or DECLARE block); it stops at the first\n"
      "failing statement unless --continue, and ends with 1 when a statement failed.\n"
      "--format tsv and csv write a header line and a line per row, NULL as an empty field and\n"
      "numbers with the session's decimal character, for programs.\n"
      "A server is a PostgreSQL database: postgresql://user@host:port/database,\n"
      "postgresql:///database?host=DIR for the folder DIR of its Unix socket, or that folder alone\n"
      "(the database named after the user). The URL holds no password: the URL's user's comes\n"
      "from PGPASSWORD or ~/.pgpass.\n"
      "P may come from KORAX_PASSWORD and R from KORAX_ROLE_PASSWORD instead of the command line.\n";

constexpr std::size_t kMinimumPasswordLength = 8;

// A value of the command line or, in its place, of the environment, and where it came from.
struct Given
{
    std::string value;
    std::string source;
};

Given given(const tool::CommandLine &cl, const std::string &name, const char *env = nullptr)
{
    if (auto v = cl.value(name))
        return {*v, "--" + name};
    if (env) {
        if (const char *e = std::getenv(env); e && *e)
            return {e, env};
    }
    throw std::invalid_argument("--" + name + " is required"
                                + (env ? std::string(" (or ") + env + ")" : std::string()));
}

std::string required(const tool::CommandLine &cl, const std::string &name, const char *env = nullptr)
{
    return given(cl, name, env).value;
}

// The PostgreSQL server of --server, or "" for --data.
std::string serverOption(const tool::CommandLine &cl)
{
    const auto server = cl.value("server");
    if (server && cl.value("data"))
        throw std::invalid_argument("give --data or --server, not both");
    if (!server)
        return {};
    if (server->empty())
        throw std::invalid_argument("--server needs a URL or a socket folder");
    if (tool::urlHoldsPassword(*server))
        throw std::invalid_argument("the --server URL may not hold a password: the URL's user's "
                                    "password comes from PGPASSWORD or ~/.pgpass, U's from --password "
                                    "or KORAX_PASSWORD");
    return *server;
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
    options.server = serverOption(cl);
    if (options.server.empty())
        options.dataDir = required(cl, "data");
    options.user = required(cl, "user");
    options.password = required(cl, "password", "KORAX_PASSWORD");
    const Given rolePassword = given(cl, "role-password", "KORAX_ROLE_PASSWORD");
    options.rolePassword = rolePassword.value;
    if (options.password.size() < kMinimumPasswordLength)
        throw std::invalid_argument("the user's password needs at least "
                                    + std::to_string(kMinimumPasswordLength) + " characters");
    options.demo = cl.flag("demo");
    if (!options.demo) {
        for (const char *name : {"products", "boxes", "inventories", "seed"})
            if (cl.value(name))
                throw std::invalid_argument(std::string("--") + name + " describes demo data: give it with --demo");
    }
    options.products = int(cl.number("products", options.products, 0, 100000));
    options.boxesPerProduct = int(cl.number("boxes", options.boxesPerProduct, 0, 10000));
    options.inventories = int(cl.number("inventories", options.inventories, 0, 1000));
    options.seed = std::uint64_t(cl.number("seed", (long long)options.seed, 0, LLONG_MAX));
    initServer(options);
    std::cout << "Server created in "
              << (options.server.empty() ? options.dataDir : "the PostgreSQL database at " + options.server);
    if (options.demo) {
        std::cout << " with demo data (" << options.products << " products, about "
                  << options.boxesPerProduct << " boxes each, " << options.inventories
                  << " inventories, seed " << options.seed << ")";
    }
    std::cout << ".\nThe password of the role KORAX_USER came from " << rolePassword.source << ".\n";
    return 0;
}

// Ctrl-C stops the running statement; the tool then ends with its error.
Session *s_running = nullptr;

void cancelRunning(int)
{
    if (Session *session = s_running)
        session->cancel();
}

tool::ResultFormat resultFormat(const tool::CommandLine &cl)
{
    const std::string format = cl.value("format").value_or("table");
    if (format == "table")
        return tool::ResultFormat::Table;
    if (format == "tsv")
        return tool::ResultFormat::Tsv;
    if (format == "csv")
        return tool::ResultFormat::Csv;
    throw std::invalid_argument("--format needs table, tsv or csv, not '" + format + "'");
}

// The session's decimal character, as TO_CHAR writes a number without a model.
char sessionDecimal(Session &session)
{
    auto probe = session.prepare("select to_char(0.5) from dual");
    probe->execute();
    if (!probe->next())
        return '.';
    const std::string half = probe->value(0).asText();
    return half.size() >= 2 ? half[half.size() - 2] : '.';
}

// What SQL*Plus says after a statement that returns no rows.
std::string doneText(const std::string &text, long long rows)
{
    std::string word;
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            word += char(std::toupper(static_cast<unsigned char>(c)));
        else if (!word.empty() || !std::isspace(static_cast<unsigned char>(c)))
            break;
    }
    if (word == "BEGIN" || word == "DECLARE" || word == "CALL")
        return "PL/SQL procedure successfully completed.";
    if (word == "SET")
        return "Role set.";
    return std::to_string(rows) + (rows == 1 ? " row" : " rows") + " affected.";
}

class SqlRun
{
public:
    SqlRun(Session &session, const tool::CommandLine &cl)
        : m_session(session)
        , m_format(resultFormat(cl))
    {
        for (const std::string &bind : cl.values("bind")) {
            const auto eq = bind.find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::invalid_argument("--bind needs NAME=VALUE, got '" + bind + "'");
            m_binds.emplace_back(upper(bind.substr(0, eq)), bindValue(bind.substr(eq + 1)));
        }
    }

    void run(const std::string &text)
    {
        auto statement = m_session.prepare(text);
        // A placeholder left without a value would silently run as NULL.
        for (const std::string &name : statement->parameterNames()) {
            const auto bound = std::find_if(m_binds.begin(), m_binds.end(),
                                            [&](const auto &bind) { return bind.first == upper(name); });
            if (bound == m_binds.end())
                throw Error(1008, "not all variables bound");
            statement->bind(name, bound->second);
        }
        const char decimal = statement->isQuery() ? sessionDecimal(m_session) : '.';
        statement->execute();
        if (m_format == tool::ResultFormat::Table && m_printed++)
            std::cout << '\n';
        if (statement->isQuery()) {
            tool::printResult(*statement, std::cout, m_format, decimal);
        } else if (m_format == tool::ResultFormat::Table) {
            std::cout << doneText(text, statement->rowsAffected()) << '\n';
        }
        std::cout.flush();
    }

    // A bind that no statement names is a mistake in the command line.
    void checkBindsUsed(const std::vector<std::string> &texts) const
    {
        for (const auto &bind : m_binds) {
            bool used = false;
            for (const std::string &text : texts) {
                try {
                    for (const std::string &name : parameterNames(text))
                        used = used || upper(name) == bind.first;
                } catch (const Error &) {
                    // Not SQL: its own run says why.
                }
            }
            if (!used)
                throw Error(1036, "illegal variable name/number: --bind " + bind.first);
        }
    }

private:
    Session &m_session;
    tool::ResultFormat m_format;
    std::vector<std::pair<std::string, Value>> m_binds;
    int m_printed = 0;
};

tool::Script readScript(const tool::CommandLine &cl)
{
    if (cl.positional().size() > 1)
        throw std::invalid_argument("sql takes one statement; give more as a script with --file or on standard input");
    if (cl.positional().size() == 1) {
        if (cl.value("file") || cl.flag("continue"))
            throw std::invalid_argument("--file and --continue are for a script: give a statement or a script, not both");
        return tool::Script{{{cl.positional().front(), 1}}, 0};
    }
    if (const auto file = cl.value("file")) {
        std::ifstream in(*file);
        if (!in)
            throw std::invalid_argument("cannot read the script " + *file);
        return tool::splitScript(in);
    }
    return tool::splitScript(std::cin);
}

int runSql(const tool::CommandLine &cl)
{
    const std::string server = serverOption(cl);
    resultFormat(cl);
    const tool::Script script = readScript(cl);
    const bool single = !cl.positional().empty();
    std::unique_ptr<Session> session;
    if (!server.empty()) {
        const std::string user = cl.value("user").value_or("");
        session = Session::login(postgresAddress(server), user,
                                 user.empty() ? "" : required(cl, "password", "KORAX_PASSWORD"));
    } else {
        const std::string dataDir = required(cl, "data");
        if (isPostgresAddress(dataDir))
            throw std::invalid_argument("--data names a data directory; give a PostgreSQL server with --server URL");
        session = Session::login(dataDir, required(cl, "user"), required(cl, "password", "KORAX_PASSWORD"));
    }
    SqlRun sql(*session, cl);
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
    std::vector<std::string> texts;
    for (const auto &statement : script.statements)
        texts.push_back(statement.text);
    sql.checkBindsUsed(texts);
    if (single) {
        sql.run(texts.front());
        return 0;
    }
    bool failed = false;
    for (const auto &statement : script.statements) {
        try {
            sql.run(statement.text);
        } catch (const Error &e) {
            std::cout.flush();
            std::cerr << "korax-server: the statement at line " << statement.line << ": " << e.what() << "\n";
            failed = true;
            if (!cl.flag("continue"))
                return 1;
        }
    }
    if (script.unendedLine) {
        std::cerr << "korax-server: the statement at line " << script.unendedLine
                  << " has no ';' at its end (or '/' after a block) and was not run\n";
        failed = true;
    }
    return failed ? 1 : 0;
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
        const std::vector<std::string> login{"data", "server", "user", "password"};
        auto with = [&](std::vector<std::string> more) {
            more.insert(more.end(), login.begin(), login.end());
            return more;
        };
        if (command == "init") {
            return runInit(tool::CommandLine(
                argc - 2, argv + 2,
                {with({"role-password", "products", "boxes", "inventories", "seed"}), {"demo"}, {}}));
        }
        if (command == "sql")
            return runSql(tool::CommandLine(argc - 2, argv + 2, {with({"format", "file"}), {"continue"}, {"bind"}}));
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
