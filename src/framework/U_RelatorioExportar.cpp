/*
 * Turns the inherited consult dialog into an export dialog by placing its own form in the client
 * area and reusing the inherited search button for saving. FormCreate makes a print window that
 * does the export work, so it must run before the save button is pressed. Saving passes either the
 * opener's data set or its report, with the typed path, to that window. FormDestroy and the
 * destructor both release it.
 */
#include "U_RelatorioExportar.h"

#include "ui_U_RelatorioExportar.h"

#include "C_Print_Form5.h"

#include "clickbinding.h"
#include "controlstyle.h"
#include "messagebox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_RelatorioExportar> F_RelatorioExportar;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent)
    : TF_Consult_Form5(parent), m_ui(std::make_unique<Ui::TF_RelatorioExportar>())
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    // The generated form goes on a separate widget because the dialog itself already carries the
    // base class's layout and buttons.
    auto *client = new QWidget(this);
    m_ui->setupUi(client);
    clientLayout()->addWidget(client, 1);
    Label1 = m_ui->Label1;
    cxComboFormaExportar = m_ui->cxComboFormaExportar;
    Label11 = m_ui->Label11;
    caminho = m_ui->caminho;
    b_arquivo = m_ui->b_arquivo;
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    korax::ui::applyControlStyles(client);

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setProperty("hint", QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();

    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);
    setTabOrder(cxComboFormaExportar, caminho);

    // The call is virtual, so a derived dialog can replace the path picker without binding again.
    korax::ui::bindClick(b_arquivo, [this](QObject *sender) { b_arquivoClick(sender); });
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // The export window goes with the dialog even when FormDestroy did not run.
    delete m_exporter;
}

QFileDialog *TF_RelatorioExportar::SaveDialog1()
{
    if (!m_saveDialog) {
        // Parented to this window, which frees it; later calls return the same dialog.
        m_saveDialog = new QFileDialog(this);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setDefaultSuffix(QStringLiteral("xlsx"));
        // Qt's own dialog: the same on every desktop and under the test platform.
        m_saveDialog->setOption(QFileDialog::DontUseNativeDialog);
        // The format question is asked by the dialog's owner; the save dialog only names the file.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return m_saveDialog;
}

void TF_RelatorioExportar::FormCreate(QObject *Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    // Never shown; it only performs the exports.
    m_exporter = TF_Print_Form5::create<TF_Print_Form5>();
    // The shared pointer now refers to this dialog's exporter, replacing whatever it referred to
    // before.
    F_Print_Form5 = m_exporter;
}

void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject *Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    delete m_exporter;
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    // Cancelling leaves the path already in the field untouched.
    if (SaveDialog1()->exec() == QDialog::Accepted && !SaveDialog1()->selectedFiles().isEmpty())
        caminho->setText(SaveDialog1()->selectedFiles().constFirst());
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        korax::ui::messageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                              korax::ui::MessageDialogType::Information, korax::ui::MessageButtons::Ok);
        caminho->setFocus();
        setActiveControl(caminho);
        // Leaves before the exporter is called; the dialog stays open with the focus in the path
        // field.
        return;
    }
    // Index 0, which FormShow selects, exports the rows of Q_Registro; another index exports
    // ppRelatorio. The opener's pointers are handed on unchecked.
    if (cxComboFormaExportar->currentIndex() == 0)
        m_exporter->exportar_excel2(Q_Registro, caminho->text());
    else
        m_exporter->exportar_pdf(ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
}
