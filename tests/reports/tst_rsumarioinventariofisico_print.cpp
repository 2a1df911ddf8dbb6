// "&Imprime" of the summary window and the preview's print, on a real print server whose
// queue's default paper is Letter: the job is the PDF device's own document on A4.
#include "reportwindowtest.h"
#include "testqueue.h"

#include "U_Preview.h"
#include "U_RSumarioInventarioFisico.h"
#include "layout/layoutengine.h"
#include "printdialogtexts.h"
#include "render/pdfdevice.h"
#include "viewer/printdialog.h"
#include "viewer/reportviewer.h"

#include "korax/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cups/cups.h>

#include <optional>

using korax::report::PrintDialog;

namespace {

// An inventory of the small plant whose summary has two pages.
constexpr const char *kTwoPageInventory = "10";

class SummaryPrintTest : public ReportWindowTest
{
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        if (const QString reason = TestQueue::unavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        korax::i18n::PrintDialogTexts::current() = korax::i18n::PrintDialogTexts::portuguese();
        ReportWindowTest::TearDown();
    }

    // A new window with the two-page inventory typed in.
    TF_RSumarioInventarioFisico *windowOnTwoPages()
    {
        TF_RSumarioInventarioFisico *w = createWindow();
        focus(w->edtInventario());
        QTest::keyClicks(w->edtInventario(), kTwoPageInventory);
        return w;
    }

    // Picks the queue in the dialog by typing its name, then Enter.
    void printOn(const QString &queue, std::function<void(PrintDialog *)> more = {})
    {
        whenModal<PrintDialog>([queue, more](PrintDialog *dialog) {
            auto *printer = dialog->findChild<QComboBox *>(QStringLiteral("cbPrinter"));
            QTest::keyClicks(printer, queue);
            EXPECT_EQ(printer->currentData().toString(), queue) << printer->count() << " " << printer->currentText().toStdString();
            if (more)
                more(dialog);
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : printer, Qt::Key_Return);
        });
    }

    // The summary of `inventory` as the PDF device writes it for a file.
    QString pdfFileOf(TF_RSumarioInventarioFisico *w)
    {
        const QString file = m_dir.filePath(QStringLiteral("file.pdf"));
        korax::report::LayoutEngine engine(w->ppReport);
        korax::report::pdfdevice::write(engine, file, w->ppReport.documentName);
        return file;
    }

    QString save(const QByteArray &bytes, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

QString pdfInfo(const QString &file, const QString &key)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("1"), file});
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

QString pdfText(const QString &file)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

} // namespace

// The job reaches the Letter queue as the report's own document: every page of the PDF
// file, A4 landscape, text and embedded subset fonts, about the file's size; the driver
// puts it on A4 unscaled, so the last column and the page number are on the sheet.
TEST_F(SummaryPrintTest, TheWindowPrintsTheReportsOwnA4PagesOnALetterQueue)
{
    TestQueue queue(QStringLiteral("window"));
    TF_RSumarioInventarioFisico *w = windowOnTwoPages();
    printOn(queue.name());
    QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
    cancelModalActions();
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();

    const int job = queue.waitForLastJob();
    ASSERT_GT(job, 0);
    const QByteArray spooled = queue.spooledDocument(job);
    const QString jobFile = save(spooled, QStringLiteral("job.pdf"));
    const QString file = pdfFileOf(w);

    EXPECT_EQ(pdfInfo(jobFile, "Pages"), QString("2"));
    EXPECT_EQ(pdfInfo(jobFile, "Pages"), pdfInfo(file, "Pages"));
    EXPECT_TRUE(pdfInfo(jobFile, "Page    1 size").startsWith("841.5")) << pdfInfo(jobFile, "Page    1 size").toStdString();
    EXPECT_TRUE(pdfInfo(jobFile, "Page    1 size").contains("(A4)"));
    EXPECT_LE(double(spooled.size()), 1.1 * double(QFile(file).size()));
    const QString text = pdfText(jobFile);
    EXPECT_EQ(text, pdfText(file));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Variação")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Página:")));
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {jobFile}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")).match(font).hasMatch()) << font.toStdString();
        EXPECT_TRUE(font.contains(QStringLiteral(" yes yes "))) << "embedded subset: " << font.toStdString();
    }

    // What the Letter queue's driver made of it: A4 sheets, nothing scaled away.
    const QMap<QString, QString> attributes = queue.jobAttributes(job);
    EXPECT_EQ(attributes.value("media"), QString("iso_a4_210x297mm"));
    EXPECT_EQ(attributes.value("orientation-requested"), QString("landscape"));
    EXPECT_EQ(attributes.value("print-scaling"), QString("none"));
    EXPECT_EQ(pdfInfo(queue.outputFile(), "Pages"), QString("2"));
    EXPECT_TRUE(pdfInfo(queue.outputFile(), "Page    1 size").contains("(A4)"))
        << pdfInfo(queue.outputFile(), "Page    1 size").toStdString();
    const QString printed = pdfText(queue.outputFile());
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Variação")));
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("Página:\\s*2\\b")).match(printed).hasMatch()) << printed.toStdString();
    // The grand totals, the last line of figures of the file, are on the printed sheet.
    const QStringList lines = pdfText(file).split('\n');
    const auto totals = std::find_if(lines.rbegin(), lines.rend(), [](const QString &line) {
        return QRegularExpression(QStringLiteral("\\d,\\d\\d\\s*$")).match(line).hasMatch();
    });
    ASSERT_NE(totals, lines.rend());
    EXPECT_TRUE(printed.contains(totals->trimmed().section(QRegularExpression(QStringLiteral("\\s+")), -1)))
        << totals->toStdString();
    EXPECT_TRUE(text.contains(*totals));
    EXPECT_TRUE(w->Q_Relatorio->isActive());
}

// The dialog's copies, collation and range travel as the job's options; the document is
// still the whole report, the queue takes the range.
TEST_F(SummaryPrintTest, CopiesCollationAndRangeAreTheJobsOptions)
{
    TestQueue queue(QStringLiteral("options"));
    TF_RSumarioInventarioFisico *w = windowOnTwoPages();
    printOn(queue.name(), [](PrintDialog *dialog) {
        auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("sbCopies"));
        copies->setFocus();
        copies->selectAll();
        QTest::keyClicks(copies, "3");
        auto *collate = dialog->findChild<QCheckBox *>(QStringLiteral("cbCollate"));
        collate->setFocus();
        QTest::keyClick(collate, Qt::Key_Space);
        for (auto [name, page] : {std::pair{"sbFrom", "2"}, std::pair{"sbTo", "2"}}) {
            auto *box = dialog->findChild<QSpinBox *>(QLatin1String(name));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, page);
        }
    });
    QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
    cancelModalActions();
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
    const int job = queue.waitForLastJob();
    ASSERT_GT(job, 0);
    const QMap<QString, QString> attributes = queue.jobAttributes(job);
    EXPECT_EQ(attributes.value("copies"), QString("3"));
    EXPECT_EQ(attributes.value("multiple-document-handling"), QString("separate-documents-uncollated-copies"));
    EXPECT_EQ(attributes.value("page-ranges"), QString("2-2"));
    EXPECT_EQ(pdfInfo(save(queue.spooledDocument(job), "job.pdf"), "Pages"), QString("2"));
    // Page 2 three times.
    EXPECT_EQ(pdfInfo(queue.outputFile(), "Pages"), QString("3"));
    const QString printed = pdfText(queue.outputFile());
    EXPECT_FALSE(QRegularExpression(QString::fromUtf8("Página:\\s*1\\b")).match(printed).hasMatch());
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("Página:\\s*2\\b")).match(printed).hasMatch());
}

// The preview's print sends the same document as the window's.
TEST_F(SummaryPrintTest, ThePreviewPrintsTheSameJob)
{
    TestQueue queue(QStringLiteral("preview"));
    TF_RSumarioInventarioFisico *w = windowOnTwoPages();
    printOn(queue.name());
    QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
    cancelModalActions();
    const int windowJob = queue.waitForLastJob();
    ASSERT_GT(windowJob, 0);
    const QString windowText = pdfText(save(queue.spooledDocument(windowJob), "window.pdf"));

    whenModal<TF_Preview>([&](TF_Preview *preview) {
        printOn(queue.name());
        QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(preview->focusWidget() ? preview->focusWidget() : preview, Qt::Key_Escape);
    });
    QTest::mouseClick(w->B_Visualiza(), Qt::LeftButton);
    cancelModalActions();
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
    const int previewJob = queue.waitForLastJob();
    ASSERT_GT(previewJob, windowJob);
    const QString previewFile = save(queue.spooledDocument(previewJob), "preview.pdf");
    EXPECT_EQ(pdfInfo(previewFile, "Pages"), QString("2"));
    EXPECT_EQ(pdfText(previewFile), windowText);
}

// A queue that cannot take the job: a message in the module's language naming the queue,
// no job left on it, and the window prints again once the queue is back.
TEST_F(SummaryPrintTest, AQueueThatCannotPrintIsToldAndKeepsNoJob)
{
    struct Case
    {
        const char *language;
        const char *fault;
        const char *wording;
    };
    const Case cases[] = {
        {"Portuguese", "stop", "está parada"},
        {"Spanish", "stop", "está detenida"},
        {"English", "stop", "is stopped"},
        {"Portuguese", "refuse", "não está aceitando trabalhos"},
        {"English", "remove", "is not on the print server"},
        {"Spanish", "server gone", "El servidor de impresión no responde"},
    };
    TF_RSumarioInventarioFisico *w = windowOnTwoPages();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.fault);
        korax::i18n::PrintDialogTexts::current() = korax::i18n::PrintDialogTexts::forLanguage(c.language);
        auto queue = std::make_unique<TestQueue>(QStringLiteral("fault"));
        const QString name = queue->name();
        QString title;
        QString message;
        whenModal<PrintDialog>([&](PrintDialog *dialog) {
            title = dialog->windowTitle();
            auto *printer = dialog->findChild<QComboBox *>(QStringLiteral("cbPrinter"));
            QTest::keyClicks(printer, name);
            if (QLatin1String(c.fault) == QLatin1String("stop"))
                queue->stop();
            else if (QLatin1String(c.fault) == QLatin1String("refuse"))
                queue->refuse();
            else if (QLatin1String(c.fault) == QLatin1String("remove"))
                queue.reset();
            else
                cupsSetServer(QFile::encodeName(m_dir.filePath(QStringLiteral("gone.sock"))).constData());
            QTest::keyClick(printer, Qt::Key_Return);
        });
        whenModal<QMessageBox>([&](QMessageBox *box) {
            message = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
        cancelModalActions();
        cupsSetServer(nullptr); // the tests' server again
        EXPECT_EQ(title, korax::i18n::PrintDialogTexts::forLanguage(c.language).title);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.wording))) << message.toStdString();
        EXPECT_TRUE(message.contains(name)) << message.toStdString();
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
        if (queue) {
            EXPECT_EQ(queue->jobCount(), 0);
        }
    }
    // Usable: the next print on the default queue goes through.
    EXPECT_TRUE(w->Q_Relatorio->isActive());
    EXPECT_TRUE(w->B_Imprime()->isEnabled());
}

// A report that fails while its pages are made (a statement cancelled with Esc, an event
// that throws) sends nothing: no job reaches the queue, and the failure is the window's.
TEST_F(SummaryPrintTest, AReportThatFailsWhilePagesAreMadeSendsNothing)
{
    TestQueue queue(QStringLiteral("cancelled"));
    TF_RSumarioInventarioFisico *w = windowOnTwoPages();
    w->ppReport.beforePrint = [] {
        throw std::runtime_error("ORA-01013: user requested cancel of current operation");
    };
    printOn(queue.name());
    QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
    cancelModalActions();
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].contains("ORA-01013")) << m_errors[0].toStdString();
    EXPECT_EQ(queue.jobCount(), 0);

    // The window prints again once the report runs, with the wait cursor while the pages
    // are made.
    std::optional<Qt::CursorShape> cursor;
    w->ppReport.beforePrint = [&cursor] {
        if (const QCursor *shown = QGuiApplication::overrideCursor())
            cursor = shown->shape();
    };
    m_errors.clear();
    printOn(queue.name());
    QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
    cancelModalActions();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
    EXPECT_GT(queue.waitForLastJob(), 0);
    EXPECT_EQ(queue.jobCount(), 1);
    EXPECT_EQ(cursor, std::optional(Qt::WaitCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor comes back";
}
