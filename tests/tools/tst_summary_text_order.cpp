// The summary printed from a PostgreSQL database made under pt_BR.UTF-8, as a Brazilian
// server's is, and from the embedded server: the same plant gives the same PDF, its
// products in the plant's Portuguese order.
#include "pdftext.h"

#include "pgcluster.h"
#include "summarytool.h"
#include "tempserver.h"

#include <korax/server/init.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *kPassword = "resumo-senha-1";
const char *kRolePassword = "resumo-papel-1";

// Writes inventory 3's summary as a PDF file; "" when it did, else what went wrong.
std::string writeSummary(const QStringList &server, const QString &user, const QString &pdf)
{
    return runInventorySummary(server + QStringList{"--user", user, "--password", kPassword, "--inventory", "3", "--pdf", pdf},
                               kRolePassword);
}

} // namespace

TEST(SummaryTextOrder, APtBrPostgresDatabasePrintsTheEmbeddedServersSummaryLineForLine)
{
    KORAX_REQUIRE_PG_CLUSTER();
    korax::test::PgTestDatabase database(*korax::test::PgCluster::instance(), "pt_BR.UTF-8");
    ASSERT_EQ(database.admin("SELECT datcollate FROM pg_database WHERE datname = current_database()").at(0).at(0),
              "pt_BR.UTF-8");
    const std::string user = database.uniqueUser("resumo");
    korax::test::ServerOptions plant;
    plant.user = user;
    plant.password = kPassword;
    plant.rolePassword = kRolePassword;
    plant.demo = true;
    plant.products = 40;
    plant.boxesPerProduct = 4;
    plant.inventories = 3;  // the third: the poultry
    plant.seed = 11;
    plant.today = 46371;
    korax::test::TempServer embedded(plant);
    korax::server::InitOptions init;
    init.server = database.adminUrl();
    init.user = user;
    init.password = kPassword;
    init.rolePassword = kRolePassword;
    init.demo = true;
    init.products = plant.products;
    init.boxesPerProduct = plant.boxesPerProduct;
    init.inventories = plant.inventories;
    init.seed = plant.seed;
    init.today = *plant.today;
    korax::server::initServer(init);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fromEmbedded = folder.filePath("embedded.pdf");
    const QString fromPostgres = folder.filePath("postgres.pdf");
    const QString who = QString::fromStdString(user);
    ASSERT_EQ(writeSummary({"--data", embedded.dataDir()}, who, fromEmbedded), "");
    ASSERT_EQ(writeSummary({"--server", QString::fromStdString(database.userUrl())}, who, fromPostgres), "");
    const QStringList embeddedLines = korax::report::test::pdfText(fromEmbedded).value_or(QString()).split('\n');
    const QStringList postgresLines = korax::report::test::pdfText(fromPostgres).value_or(QString()).split('\n');
    ASSERT_GT(embeddedLines.size(), 20);
    EXPECT_EQ(postgresLines, embeddedLines);

    // The product lines, in the order printed: accents weigh only where the letters tie.
    QStringList products;
    for (const QString &line : embeddedLines)
        for (const char *cut : {"FÍGADO DE FRANGO", "FILÉ", "FRANGO INTEIRO"})
            if (line.contains(QString::fromUtf8(cut)))
                products << QString::fromUtf8(cut);
    products.removeDuplicates();
    const qsizetype figado = products.indexOf(QString::fromUtf8("FÍGADO DE FRANGO"));
    const qsizetype file = products.indexOf(QString::fromUtf8("FILÉ"));
    const qsizetype inteiro = products.indexOf(QString::fromUtf8("FRANGO INTEIRO"));
    ASSERT_GE(figado, 0) << products.join(", ").toStdString();
    ASSERT_GE(file, 0) << products.join(", ").toStdString();
    ASSERT_GE(inteiro, 0) << products.join(", ").toStdString();
    EXPECT_LT(figado, file);
    EXPECT_LT(file, inteiro);
}
