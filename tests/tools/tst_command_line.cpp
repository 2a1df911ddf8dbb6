// The command line every tool reads, and the scripts of korax-server sql.
#include "command_line.h"
#include "server_url.h"
#include "sql_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using korax::server::tool::CommandLine;

const CommandLine::Options kOptions{{"data", "products"}, {"demo"}, {"bind"}, false};

std::string failureOf(const std::vector<std::string> &arguments, const CommandLine::Options &options = kOptions)
{
    try {
        CommandLine cl(arguments, options);
        cl.number("products", 0, 0, 100000);
    } catch (const std::invalid_argument &error) {
        return error.what();
    }
    return {};
}

TEST(CommandLineTest, ReadsValuesFlagsRepeatedBindsAndWords)
{
    const CommandLine cl({"--data", "/srv/d", "--bind", "a=1", "word", "--demo", "--bind=b=2", "--products=12"},
                         kOptions);
    EXPECT_EQ(cl.value("data"), "/srv/d");
    EXPECT_EQ(cl.number("products", 60, 0, 100000), 12);
    EXPECT_TRUE(cl.flag("demo"));
    EXPECT_EQ(cl.values("bind"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(cl.positional(), std::vector<std::string>{"word"});
    EXPECT_FALSE(cl.value("products-x").has_value());

    const CommandLine defaults({}, kOptions);
    EXPECT_EQ(defaults.number("products", 60, 0, 100000), 60);
    EXPECT_FALSE(defaults.flag("demo"));
    EXPECT_TRUE(defaults.values("bind").empty());

    // A scenario's own options follow its name and are not the tool's.
    const CommandLine scenario({"--data", "d", "lookup-word", "--data", "x", "--multi"},
                               {{"data"}, {}, {}, true});
    EXPECT_EQ(scenario.value("data"), "d");
    EXPECT_EQ(scenario.positional(), (std::vector<std::string>{"lookup-word", "--data", "x", "--multi"}));
}

TEST(CommandLineTest, RefusesWhatWouldBeSilentlyMisread)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char *error;
    } cases[] = {
        {{"--data", "a", "--data", "b"}, "--data is given twice"},
        {{"--data=a", "--data", "a"}, "--data is given twice"},
        {{"--demo", "--demo"}, "--demo is given twice"},
        {{"--demo=yes"}, "--demo takes no value"},
        {{"--bogus", "1"}, "unknown argument: --bogus"},
        {{"--data"}, "--data needs a value"},
        // Beyond what an int holds, and what wrapped around to 1 or to a negative count.
        {{"--products", "4294967297"}, "--products needs a whole number from 0 to 100000, not '4294967297'"},
        {{"--products", "2147483648"}, "from 0 to 100000"},
        {{"--products", "99999999999999999999999"}, "from 0 to 100000"},
        {{"--products", "100001"}, "from 0 to 100000"},
        {{"--products", "-1"}, "from 0 to 100000"},
        {{"--products", "12x"}, "from 0 to 100000"},
        {{"--products", ""}, "from 0 to 100000"},
        {{"--products", " 3"}, "from 0 to 100000"},
    };
    for (const auto &c : cases) {
        const std::string failure = failureOf(c.arguments);
        EXPECT_NE(failure.find(c.error), std::string::npos) << c.error << " / got: " << failure;
    }
    EXPECT_EQ(failureOf({"--products", "100000"}), "");
    EXPECT_EQ(failureOf({"--products", "0"}), "");
}

TEST(ServerUrlTest, FindsAPasswordWhereverLibpqWouldReadOne)
{
    const struct
    {
        const char *url;
        bool holdsPassword;
    } cases[] = {
        {"postgresql://korax_admin:admin-Pass-3321@db:5432/korax", true},
        {"postgresql://u:@db/korax", true},
        {"postgres://u:p@", true},
        {"postgresql://db/korax?password=x", true},
        {"postgresql://db/korax?sslmode=require&PassWord=x", true},
        {"postgresql://db/korax?%70assword=x", true},
        {"postgresql://db/korax?password", true},
        {"postgresql://plant@db.plant:5432/korax", false},
        {"postgresql://db:5432/korax", false},
        {"postgresql:///korax?host=/run/korax", false},
        {"postgresql://?host=/run/a:b@c", false},
        {"postgresql://db/korax?passfile=/home/u/.pgpass", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(korax::server::tool::urlHoldsPassword(c.url), c.holdsPassword) << c.url;
}

TEST(SqlScriptTest, SplitsStatementsAsSqlPlusDoes)
{
    const struct
    {
        const char *script;
        std::vector<std::string> statements;
        std::vector<int> lines;
        int unendedLine;
    } cases[] = {
        {"select 1 from dual;\nselect 2\n  from dual ;\n", {"select 1 from dual", "select 2\n  from dual"}, {1, 2}, 0},
        // A block ends only at a '/' line; its own semicolons end nothing.
        {"BEGIN KORAX.SET_NLS_PARAMETERS; END;\n/\nselect 2.5 x from dual;\n",
         {"BEGIN KORAX.SET_NLS_PARAMETERS; END;", "select 2.5 x from dual"}, {1, 3}, 0},
        {"-- set up\ndeclare\n  n number;\nbegin\n  n := 1;\nend;\n  /  \n",
         {"declare\n  n number;\nbegin\n  n := 1;\nend;"}, {2}, 0},
        // Quotes and comments: no terminator inside them.
        {"select 'a;\n/\nb;' x from dual;\n", {"select 'a;\n/\nb;' x from dual"}, {1}, 0},
        {"select 1 x from dual -- the end;\n;\n", {"select 1 x from dual -- the end;"}, {1}, 0},
        {"select 1 /* not; here;\n*/ x from dual; -- done\n", {"select 1 /* not; here;\n*/ x from dual"}, {1}, 0},
        {"select 'it''s;' x from dual;\n", {"select 'it''s;' x from dual"}, {1}, 0},
        // A '/' line also runs a plain statement; blank lines and comments alone are nothing.
        {"\n\nupdate t set a = 1\n/\n-- only a comment\n\n", {"update t set a = 1"}, {3}, 0},
        {"select 1 from dual;\nselect 2 from dual\n", {"select 1 from dual"}, {1}, 2},
        {"begin null; end;\n", {}, {}, 1},
        {"select 1 from dual;\r\nselect 2 from dual;\r\n", {"select 1 from dual", "select 2 from dual"}, {1, 2}, 0},
    };
    for (const auto &c : cases) {
        std::istringstream in(c.script);
        const auto script = korax::server::tool::splitScript(in);
        std::vector<std::string> texts;
        std::vector<int> lines;
        for (const auto &statement : script.statements) {
            texts.push_back(statement.text);
            lines.push_back(statement.line);
        }
        EXPECT_EQ(texts, c.statements) << c.script;
        EXPECT_EQ(lines, c.lines) << c.script;
        EXPECT_EQ(script.unendedLine, c.unendedLine) << c.script;
    }
}

} // namespace
