#include "gallerymodule.h"
#include "galleryoptions.h"
#include "scenarios.h"
#include "summaryfixture.h"
#include "summaryserversuite.h"
#include "usageerror.h"

#include "C_PesquisaGlobal5.h"
#include "datagrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class GalleryTest : public SummaryServerSuite
{
public:
    static QStringList common()
    {
        return {"--data", dataDir(), "--user", summaryfixture::kUser, "--password", summaryfixture::kPassword};
    }

    static GalleryOptions options(const QStringList &scenario)
    {
        return GalleryOptions::parse(common() + scenario, {}, summaryfixture::kRolePassword);
    }

    static const Scenario &scenario(const ScenarioList &all, const QString &name)
    {
        for (const Scenario &one : all)
            if (one.name == name)
                return one;
        throw std::runtime_error("no scenario " + name.toStdString());
    }
};

TEST_F(GalleryTest, OptionsRefuseWhatTheToolCannotRunWith)
{
    const struct
    {
        QStringList arguments;
        QString rolePassword;
        const char *message;
    } cases[] = {
        {common(), "role-pw", "no scenario given"},
        {{"--user", "plant", "--password", "x", "lookup-word"}, "role-pw", "--data DIR or --server URL is required"},
        {{"--data", "/nonexistent/korax", "--user", "u", "--password", "x", "s"}, "role-pw", "no server data directory"},
        {common() + QStringList{"lookup-word"}, "", "no role password"},
        {common() + QStringList{"--language", "4", "lookup-word"}, "role-pw", "--language needs a whole number from 1 to 3"},
        {common() + QStringList{"--bogus", "1", "lookup-word"}, "role-pw", "unknown argument: --bogus"},
        {{"--data"}, "role-pw", "--data needs a value"},
        {{"--data", dataDir(), "--server", "postgresql://db/korax", "--user", "u", "--password", "x", "s"}, "role-pw",
         "give --data DIR or --server URL, not both"},
        {{"--server", "korax-db", "--user", "u", "--password", "x", "s"}, "role-pw", "--server needs a postgresql:// URL"},
        {{"--server", "postgresql://db/korax?password=x", "--user", "u", "--password", "x", "s"}, "role-pw",
         "may not hold a password"},
        {{"--server"}, "role-pw", "--server needs a value"},
    };
    for (const auto &c : cases) {
        try {
            GalleryOptions::parse(c.arguments, {}, c.rolePassword);
            ADD_FAILURE() << "accepted: " << c.arguments.join(' ').toStdString();
        } catch (const UsageError &error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    const GalleryOptions parsed = options({"lookup-word", "--result", "3", "--list-only"});
    EXPECT_EQ(parsed.scenario, "lookup-word");
    EXPECT_EQ(parsed.scenarioArguments, (QStringList{"--result", "3", "--list-only"}));
    EXPECT_EQ(parsed.serverName, QDir(dataDir()).absolutePath());

    const GalleryOptions shared = GalleryOptions::parse(
        {"--server", "/run/korax", "--user", "u", "--password", "x", "lookup-word"}, {}, "role-pw");
    EXPECT_EQ(shared.serverName, "postgresql://?host=/run/korax");
}

TEST_F(GalleryTest, ScenarioArgumentsRefuseLeftoversAndBadNumbers)
{
    ScenarioArguments arguments({"--result", "x", "--multi", "extra"});
    EXPECT_TRUE(arguments.flag("--multi"));
    EXPECT_THROW(arguments.integer("--result", 1), UsageError);
    EXPECT_THROW(arguments.checkAllUsed(), UsageError);
    ScenarioArguments missing({"--statement"});
    EXPECT_THROW(missing.value("--statement"), UsageError);
    // Given twice, the last would silently win.
    const struct
    {
        QStringList arguments;
        QString name;
        bool flag;
    } twice[] = {{{"--result", "2", "--result", "3"}, "--result", false},
                 {{"--multi", "--statement", "x", "--multi"}, "--multi", true}};
    for (const auto &c : twice) {
        ScenarioArguments repeated(c.arguments);
        try {
            c.flag ? void(repeated.flag(c.name)) : void(repeated.value(c.name));
            ADD_FAILURE() << c.name.toStdString() << " twice was taken";
        } catch (const UsageError &error) {
            EXPECT_NE(std::string(error.what()).find("is given twice"), std::string::npos) << error.what();
        }
    }
}

TEST_F(GalleryTest, WordSearchScenarioPrintsTheAcceptedInventory)
{
    const GalleryOptions parsed = options({"lookup-word"});
    GalleryModule module(parsed);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    QString text;
    QTextStream out(&text);
    ScenarioArguments arguments(parsed.scenarioArguments);
    ScenarioContext context{module, arguments, out};
    // The list is newest first: inventory 20 is on the first row. Enter in the grid accepts it.
    QTimer::singleShot(0, F_PesquisaGlobal5, [] {
        if (!QTest::qWaitForWindowActive(F_PesquisaGlobal5))
            ADD_FAILURE() << "the lookup did not become active";
        // A screen reader names the list after its window.
        EXPECT_FALSE(F_PesquisaGlobal5->windowTitle().isEmpty());
        EXPECT_EQ(F_PesquisaGlobal5->DBGrid1->accessibleName(), F_PesquisaGlobal5->windowTitle().trimmed());
        F_PesquisaGlobal5->DBGrid1->setFocus();
        QTest::keyClick(F_PesquisaGlobal5->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(scenario(allScenarios(), "lookup-word").run(context), 0);
    out.flush();
    EXPECT_EQ(text, "20\n");

    // Esc cancels: nothing chosen.
    text.clear();
    ScenarioArguments again(QStringList{});
    ScenarioContext cancelled{module, again, out};
    QTimer::singleShot(0, F_PesquisaGlobal5, [] {
        if (!QTest::qWaitForWindowActive(F_PesquisaGlobal5))
            ADD_FAILURE() << "the lookup did not become active";
        F_PesquisaGlobal5->B_Cancela->click();
    });
    EXPECT_EQ(scenario(allScenarios(), "lookup-word").run(cancelled), 0);
    out.flush();
    EXPECT_EQ(text, "(null)\n");
}

TEST_F(GalleryTest, ToolAnswersHelpAndRefusesAnUnknownScenario)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/korax-gallery";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KORAX_ROLE_PASSWORD", summaryfixture::kRolePassword);
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *stdoutHas;
        const char *stderrHas;
    } cases[] = {
        {{"--help"}, 0, "lookup-word", ""},
        {{"-h"}, 0, "usage: korax-gallery", ""},
        {{}, 2, "", "usage: korax-gallery"},
        {common() + QStringList{"no-such-window"}, 2, "", "unknown scenario: no-such-window"},
        {common() + QStringList{"lookup-word", "--bogus"}, 2, "", "unknown argument: --bogus"},
        {{"--data", dataDir(), "--user", "plant", "--password", "wrong", "lookup-word"}, 1, "", "korax-gallery: "},
    };
    for (const auto &c : cases) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(tool, c.arguments);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(c.stdoutHas));
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(c.stderrHas));
    }
}

} // namespace
