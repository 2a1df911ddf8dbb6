#include "pdftext.h"

#include "gallerymodule.h"
#include "galleryoptions.h"
#include "scenarios.h"
#include "usageerror.h"

#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "datagrid.h"

#include "korax/server/init.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The error windows' scenarios on a demo server (its documents waiting for online posting).
class GalleryErrorsTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        korax::server::InitOptions init;
        init.dataDir = dataDir().toStdString();
        init.user = "galeria";
        init.password = "galeria-pw-1";
        init.rolePassword = "galeria-role-1";
        init.demo = true;
        init.products = 3;
        init.boxesPerProduct = 2;
        init.inventories = 1;
        korax::server::initServer(init);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString dataDir() { return s_dir->filePath("server"); }

protected:
    // Runs the scenario; `user` acts on the window it opens, once that window is active.
    QString run(const QStringList &scenario, const std::function<QWidget *()> &window,
                const std::function<void()> &user)
    {
        const GalleryOptions parsed = GalleryOptions::parse(
            QStringList{"--data", dataDir(), "--user", "galeria", "--password", "galeria-pw-1"} + scenario, {},
            "galeria-role-1");
        GalleryModule module(parsed);
        QString text;
        QTextStream out(&text);
        ScenarioArguments arguments(parsed.scenarioArguments);
        ScenarioContext context{module, arguments, out};
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *shown = window ? window() : nullptr;
            if (shown && shown->isVisible() && shown->isActiveWindow()) {
                poll.stop();
                user();
            }
        });
        poll.start();
        for (const Scenario &one : allScenarios()) {
            if (one.name == parsed.scenario) {
                EXPECT_EQ(one.run(context), 0);
            }
        }
        out.flush();
        return text;
    }

    static QTemporaryDir *s_dir;
};

QTemporaryDir *GalleryErrorsTest::s_dir = nullptr;

TEST_F(GalleryErrorsTest, ErrorShowsTheServersWordingAndEnterClosesIt)
{
    const QString printed = run({"error"}, [] { return F_Erro; },
                                [] { QTest::keyClick(F_Erro->Memo1(), Qt::Key_Return); });
    EXPECT_EQ(printed, "Tabela ou visão inexistente, ou sem permissão de acesso.\n"
                       "ORA-00942: table or view does not exist\n");
    EXPECT_EQ(run({"error", "--statement", "select 1 from dual"}, nullptr, [] {}), "(no error)\n");
}

TEST_F(GalleryErrorsTest, AccountingErrorShowsTheInconsistencyList)
{
    const QString printed = run({"accounting-error"},
                                [] { return F_ProcessarContabilizacaoInconsistencia.data(); },
                                [] { QTest::keyClick(F_ProcessarContabilizacaoInconsistencia->cxGrid1, Qt::Key_Escape); });
    EXPECT_EQ(printed, "Total:30\n");
}

TEST_F(GalleryErrorsTest, InconsistenciesPrintTheTwoPageListToPdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("lista.pdf");
    EXPECT_EQ(run({"inconsistencies", "--pdf", file}, nullptr, [] {}), file + "\n30 inconsistencies\n");
    korax::report::test::expectValidPdf(file);
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess info;
    info.start(pdfinfo, {file});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
    EXPECT_THROW(run({"inconsistencies"}, nullptr, [] {}), UsageError);
}

} // namespace
