#include "exportfixture.h"
#include "workbookreader.h"

#include "U_RelatorioExportar.h"
#include "refusedtargets.h"
#include "viewer/reportoutput.h"

#include "langdispatcher.h"
#include "messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace korax::framework::test;

namespace {

const QString kOverwrite = QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");

} // namespace

TEST_F(ExportTest, PdfIsPrintedThroughTheReportsDeviceWhichItKeeps)
{
    SmallReport small(30);
    m_window->exportar_pdf(&small.report, path("relatorio.pdf"));

    EXPECT_TRUE(pdfText(path("relatorio.pdf")).contains("Row 30"));
    EXPECT_EQ(small.report.deviceType, korax::report::DeviceType::PdfFile);
    EXPECT_EQ(small.report.textFileName, path("relatorio.pdf"));
    EXPECT_FALSE(small.report.showPrintDialog);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, kExported);
    EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::Ok);
}

TEST_F(ExportTest, PdfAsksBeforeOverwritingAndNoWritesNothing)
{
    QFile old(path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    SmallReport small(3);

    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrNo; };
    m_window->exportar_pdf(&small.report, path("old.pdf"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, kOverwrite);
    EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::YesNo);
    EXPECT_EQ(small.starts, 0);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old contents");
    old.close();

    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrYes; };
    m_window->exportar_pdf(&small.report, path("old.pdf"));
    EXPECT_TRUE(pdfText(path("old.pdf")).contains("Row 3"));
    EXPECT_EQ(m_boxes.back().text, kExported);
}

// The PDF goes only to a regular file or a new name. A read-only file is replaced once the user
// confirmed overwriting it, for that export only; nothing else that is refused changes.
TEST_F(ExportTest, PdfRefusesTargetsThatAreNoRegularFileAndLeavesThemAlone)
{
    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrYes; };
    for (const auto &target : korax::test::makeRefusedTargets(m_dir.path(), ".pdf")) {
        if (target.name == "a read-only file")
            continue;
        SCOPED_TRACE(target.name);
        SmallReport small(3);
        m_boxes.clear();
        const auto before = korax::test::stateOf(target.path);
        try {
            m_window->exportar_pdf(&small.report, target.path);
            ADD_FAILURE() << "exported onto " << target.path.toStdString();
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(target.cause), std::string::npos) << e.what();
        }
        EXPECT_EQ(korax::test::stateOf(target.path), before);
        // No answer could let the export replace it, so nothing was asked.
        EXPECT_TRUE(m_boxes.empty()) << m_boxes.front().text.toStdString();
    }
    for (const QString &name : folderEntries())
        EXPECT_FALSE(name.startsWith('.')) << "a temporary file stayed: " << name.toStdString();
}

TEST_F(ExportTest, PdfReplacesAReadOnlyFileOnlyWhenTheUserConfirms)
{
    const QString target = path("read-only.pdf");
    korax::test::writeBytes(target, "kept as it was", 0444);
    SmallReport small(3);

    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrNo; };
    m_window->exportar_pdf(&small.report, target);
    EXPECT_EQ(korax::test::stateOf(target).bytes, "kept as it was");

    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrYes; };
    m_window->exportar_pdf(&small.report, target);
    EXPECT_EQ(m_boxes.back().text, kExported);
    EXPECT_TRUE(pdfText(target).contains("Row 3"));
    EXPECT_EQ(korax::test::stateOf(target).mode & 07777, mode_t(0444));

    // The report keeps its file, not the answer: printed again without the question, the
    // read-only file is refused.
    EXPECT_FALSE(small.report.replaceReadOnlyFile);
    const QByteArray exported = korax::test::stateOf(target).bytes;
    EXPECT_THROW(korax::report::printReport(small.report, m_window), std::runtime_error);
    EXPECT_EQ(korax::test::stateOf(target).bytes, exported);
}

// The dialog through exportar_relatorio, driven with real events inside its modal loop.
class ExportDialogTest : public ExportTest
{
protected:
    void openDialog(std::function<void(TF_RelatorioExportar *)> steps)
    {
        whenShown(std::move(steps));
        m_window->exportar_relatorio(m_rows.get(), &m_report.report, 0);
        flushDeferredDeletes();
    }
    // The dialog's creation pumps the event queue, so the steps wait for its modal loop.
    void whenShown(std::function<void(TF_RelatorioExportar *)> steps)
    {
        QTimer::singleShot(10, [this, steps] {
            TF_RelatorioExportar *dialog = F_RelatorioExportar;
            if (!dialog || !dialog->isVisible()) {
                whenShown(steps);
                return;
            }
            EXPECT_TRUE(waitActive(dialog));
            steps(dialog);
            // Esc closes it; anything else would leave the modal loop running.
            if (dialog->isVisible())
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog->isVisible());
            if (dialog->isVisible())
                dialog->close();
        });
    }
    static void save(TF_RelatorioExportar *dialog) { QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton); }

    std::unique_ptr<RowsDataSet> m_rows = typedRows();
    SmallReport m_report{5};
};

TEST_F(ExportDialogTest, EmptyPathIsRefusedAndFocused)
{
    bool checked = false;
    openDialog([&](TF_RelatorioExportar *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Exportar");
        EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), "Excel");
        EXPECT_EQ(dialog->B_Localiza->text(), "&Salvar");
        EXPECT_FALSE(dialog->b_detalhe->isVisible());
        EXPECT_FALSE(dialog->b_imprime->isVisible());
        save(dialog);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        EXPECT_EQ(QApplication::focusWidget(), dialog->caminho);
        EXPECT_TRUE(dialog->isVisible());
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(F_RelatorioExportar.isNull()); // released when it closed
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(ExportDialogTest, TypedPathsExportExcelAsTypedAndPdfWithItsExtensionThenStayOpen)
{
    openDialog([&](TF_RelatorioExportar *dialog) {
        dialog->caminho->setFocus();
        QTest::keyClicks(dialog->caminho, path("planilha"));
        save(dialog);
        EXPECT_TRUE(QFile::exists(path("planilha"))); // no extension added for Excel
        EXPECT_TRUE(dialog->isVisible());

        dialog->cxComboFormaExportar->setFocus();
        QTest::keyClick(dialog->cxComboFormaExportar, Qt::Key_Down);
        EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), "PDF");
        save(dialog);
        EXPECT_TRUE(pdfText(path("planilha.pdf")).contains("Row 5"));
        EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_EQ(m_boxes.back().text, kExported);
    // openpyxl goes by the extension, so it reads a copy.
    ASSERT_TRUE(QFile::copy(path("planilha"), path("copy.xlsx")));
    EXPECT_EQ(readWorkbook(path("copy.xlsx"))["sheets"].toArray(), QJsonArray({"Relatório", "Sheet2"}));
    EXPECT_TRUE(F_Print_Form5.isNull()); // the dialog's export window went with it
}

TEST_F(ExportDialogTest, APathOfBlanksFailsWithTheExportsOwnMessageForEitherFormat)
{
    // Relative paths land in the working folder: the test's own.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const struct
    {
        int format;
        const char *box;   // the export's own box, or none
        const char *error; // what reaches the application's exception handler, or none
    } cases[] = {
        {0, "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.", ""},
        {1, "", "its name is blank"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        m_boxes.clear();
        m_errors.clear();
        openDialog([&](TF_RelatorioExportar *dialog) {
            dialog->cxComboFormaExportar->setCurrentIndex(c.format);
            dialog->caminho->setFocus();
            QTest::keyClicks(dialog->caminho, QStringLiteral("   "));
            save(dialog);
            EXPECT_TRUE(dialog->isVisible());
        });
        QStringList texts;
        for (const auto &box : m_boxes)
            texts << box.text;
        EXPECT_EQ(texts, *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList()) << "no success";
        ASSERT_EQ(m_errors.size(), *c.error ? 1 : 0) << m_errors.join('\n').toStdString();
        if (*c.error) {
            EXPECT_TRUE(m_errors[0].contains(c.error)) << m_errors[0].toStdString();
        }
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(',').toStdString();
    }
    QDir::setCurrent(saved);
}

TEST_F(ExportDialogTest, TheExportsBoxesSpeakTheModulesLanguage)
{
    // The module's dispatcher, in Spanish before the dialog and its export window exist.
    korax::i18n::LangDispatcher module;
    korax::i18n::LangDispatcher::setShared(&module);
    module.setActiveLanguage(2);
    QFile old(path("existe.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    m_answer = [](const korax::ui::MessageBoxRequest &) { return korax::ui::mrYes; };
    QString yes, no;
    openDialog([&](TF_RelatorioExportar *dialog) {
        dialog->cxComboFormaExportar->setCurrentIndex(1);
        dialog->caminho->setText(path("existe"));
        save(dialog); // asks before overwriting, then tells it is done
        yes = korax::ui::messageDialogTexts().yes;
        no = korax::ui::messageDialogTexts().no;
    });
    korax::i18n::LangDispatcher::setShared(nullptr);
    module.setActiveLanguage(1);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].caption, QStringLiteral("Advertencia"));
    EXPECT_EQ(m_boxes[1].caption, QString::fromUtf8("Información"));
    EXPECT_EQ(m_boxes[1].text, kExported);
    EXPECT_EQ(yes, QString::fromUtf8("&Sí"));
    EXPECT_EQ(no, QStringLiteral("&No"));
}

TEST_F(ExportDialogTest, APathNamedWithTheSaveDialogsExtensionGetsPdfAfterIt)
{
    openDialog([&](TF_RelatorioExportar *dialog) {
        EXPECT_EQ(dialog->SaveDialog1()->defaultSuffix(), "xlsx");
        EXPECT_EQ(dialog->SaveDialog1()->acceptMode(), QFileDialog::AcceptSave);
        // What the save dialog hands back for a name typed without extension.
        dialog->caminho->setText(path("escolhido.xlsx"));
        dialog->cxComboFormaExportar->setCurrentIndex(1);
        save(dialog);
        EXPECT_TRUE(QFile::exists(path("escolhido.xlsx.pdf")));
    });
}
