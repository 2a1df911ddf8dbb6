// The print dialog of the report engine, reached through the viewer's print command: the
// default file of print to file, and a print server that does not answer.
#include "environmentvalue.h"
#include "printdialogaction.h"
#include "reportfixture.h"

#include "viewer/printdialog.h"
#include "viewer/reportviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <functional>

using namespace korax::report;
using namespace korax::report::test;

// Print to file offers Report.pdf in the user's documents folder: the one user-dirs.dirs
// names, else ~/Documents, else the home folder when neither exists.
TEST(PrintDialog, PrintToFileDefaultsToReportPdfInTheDocumentsFolder)
{
    struct Case
    {
        const char *name;
        const char *userDirs;    // XDG_DOCUMENTS_DIR line, or nullptr for no file
        const char *makeFolder;  // under the home folder, or nullptr
        const char *expected;    // folder of Report.pdf under the home folder ("" = home)
    };
    const Case cases[] = {
        {"named by user-dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", "Documentos", "Documentos"},
        {"the usual folder", nullptr, "Documents", "Documents"},
        {"none", nullptr, nullptr, ""},
        {"named but missing", "XDG_DOCUMENTS_DIR=\"$HOME/Sumiu\"\n", nullptr, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const EnvironmentValue homeVar("HOME", QFile::encodeName(home.path()));
        const EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        QDir(home.path()).mkpath(".config");
        if (c.userDirs) {
            QFile dirs(home.filePath(".config/user-dirs.dirs"));
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(c.userDirs);
        }
        if (c.makeFolder)
            QDir(home.path()).mkpath(c.makeFolder);

        ListFixture f;
        f.addRows(3);
        f.report.allowPrintToFile = true;
        ReportViewer viewer;
        viewer.setReport(&f.report);
        QString offered;
        onPrintDialog([&](PrintDialog *dialog) {
            offered = dialog->findChild<QLineEdit *>("edtFileName")->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_FALSE(viewer.print());
        EXPECT_EQ(offered, QDir(home.path()).filePath(QString::fromUtf8(c.expected) + (*c.expected ? "/" : "")
                                                      + "Report.pdf"));
    }
}

// With no print server the list says there is no printer and print to file is chosen, so
// Enter writes the file; without print to file, OK tells the server is gone.
TEST(PrintDialog, WithNoPrintServerPrintToFileIsWhatIsLeft)
{
    QTemporaryDir dir;
    const QByteArray gone = QFile::encodeName(dir.filePath("no-server.sock"));
    cupsSetServer(gone.constData());
    const auto restore = qScopeGuard([] { cupsSetServer(nullptr); });

    ListFixture f;
    f.addRows(3);
    f.report.allowPrintToFile = true;
    f.report.textFileName = dir.filePath("list.pdf");
    ReportViewer viewer;
    viewer.setReport(&f.report);
    onPrintDialog([](PrintDialog *dialog) {
        auto *printer = dialog->findChild<QComboBox *>("cbPrinter");
        EXPECT_EQ(printer->count(), 1);
        EXPECT_TRUE(printer->currentData().toString().isEmpty());
        EXPECT_FALSE(dialog->serverProblem().isEmpty());
        EXPECT_TRUE(dialog->findChild<QCheckBox *>("cbPrintToFile")->isChecked());
        QTest::keyClick(printer, Qt::Key_Return);
    });
    EXPECT_TRUE(viewer.print());
    EXPECT_TRUE(QFile::exists(f.report.textFileName));

    // Print to file unticked: the dialog stays and says why.
    QString told;
    onPrintDialog([&told](PrintDialog *dialog) {
        auto *toFile = dialog->findChild<QCheckBox *>("cbPrintToFile");
        QTest::keyClick(toFile, Qt::Key_Space);
        QTimer::singleShot(0, [&told, dialog] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                told = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(toFile, Qt::Key_Return);
    });
    EXPECT_FALSE(viewer.print());
    EXPECT_TRUE(told.contains(QString::fromUtf8("servidor de impressão não responde"))) << told.toStdString();
}
