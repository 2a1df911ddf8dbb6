// The summary's workbook of every inventory of one demo plant, made on the embedded server and
// on a PostgreSQL server from the same seed: the two are equal cell for cell.
#include "pgcluster.h"
#include "summarytool.h"

#include <korax/server/init.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *kPassword = "senha-da-planta";
const char *kRolePassword = "papel-da-planta";
constexpr int kInventories = 8;

korax::server::InitOptions demoOptions(const std::string &user)
{
    korax::server::InitOptions options;
    options.user = user;
    options.password = kPassword;
    options.rolePassword = kRolePassword;
    options.demo = true;
    options.seed = 7;
    options.inventories = kInventories;
    options.today = 46388;  // 01/01/2027: both plants from the same day
    return options;
}

// inventory-summary --xlsx; "" when it wrote the file, else what went wrong.
std::string writeWorkbook(const QStringList &server, const std::string &user, int inventory, const QString &file)
{
    return runInventorySummary(server + QStringList{"--user", QString::fromStdString(user), "--password", kPassword,
                                                    "--inventory", QString::number(inventory), "--xlsx", file},
                               kRolePassword);
}

// The cells where two workbooks differ, one line each; the count of rows compared first.
// A date the statement takes from SYSDATE (an inventory still being counted) is the moment
// of each run: those two may be apart by the seconds between the runs.
std::string differences(const QString &embedded, const QString &postgres)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, datetime, openpyxl\n"
                  "a = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                  "b = openpyxl.load_workbook(sys.argv[2]).worksheets[0]\n"
                  "print(a.max_row, a.max_column)\n"
                  "if (a.max_row, a.max_column) != (b.max_row, b.max_column):\n"
                  "    print('shape', b.max_row, b.max_column)\n"
                  "head = [c.value for c in a[1]]\n"
                  "for ra, rb in zip(a.iter_rows(), b.iter_rows()):\n"
                  "    for x, y in zip(ra, rb):\n"
                  "        if x.value == y.value and type(x.value) == type(y.value):\n"
                  "            continue\n"
                  "        if (head[x.column - 1] == 'DATA_SALDO_ANTERIOR'\n"
                  "                and isinstance(x.value, datetime.datetime)\n"
                  "                and isinstance(y.value, datetime.datetime)\n"
                  "                and abs((x.value - y.value).total_seconds()) < 120):\n"
                  "            continue\n"
                  "        print(x.coordinate, repr(x.value), repr(y.value))\n",
                  embedded, postgres});
    if (!python.waitForFinished(120000))
        return "python3: " + python.errorString().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()).toStdString();
}

TEST(SummaryOnBothBackendsTest, EveryInventoryGivesTheSameWorkbookCellForCell)
{
    KORAX_REQUIRE_PG_CLUSTER();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    korax::test::PgTestDatabase database(*korax::test::PgCluster::instance());

    // users are the cluster's: a name of this test's own, the same on both servers
    const std::string user = database.uniqueUser("planta");
    korax::server::InitOptions embedded = demoOptions(user);
    embedded.dataDir = folder.filePath("planta").toStdString();
    korax::server::initServer(embedded);
    korax::server::InitOptions postgres = demoOptions(user);
    postgres.server = database.adminUrl();
    korax::server::initServer(postgres);

    for (int inventory = 1; inventory <= kInventories; ++inventory) {
        SCOPED_TRACE("inventory " + std::to_string(inventory));
        const QString onEmbedded = folder.filePath(QString("embutido %1.xlsx").arg(inventory));
        const QString onPostgres = folder.filePath(QString("postgres %1.xlsx").arg(inventory));
        ASSERT_EQ(writeWorkbook({"--data", QString::fromStdString(embedded.dataDir)}, user, inventory, onEmbedded), "");
        ASSERT_EQ(writeWorkbook({"--server", QString::fromStdString(database.userUrl())}, user, inventory, onPostgres),
                  "");
        const std::string found = differences(onEmbedded, onPostgres);
        const std::string shape = found.substr(0, found.find('\n'));
        // a header and rows of the summary's 18 columns
        EXPECT_GT(std::stoi(shape), 1) << found;
        EXPECT_EQ(found.substr(found.find('\n') + 1), "") << "cell, embedded server, PostgreSQL";
    }
}

} // namespace
