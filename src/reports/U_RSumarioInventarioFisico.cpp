#include "U_RSumarioInventarioFisico.h"
#include "ui_U_RSumarioInventarioFisico.h"

#include "C_PesquisaGlobal5.h"
#include "U_Datamodule_Library.h"
#include "U_KORAX.h"
#include "abort.h"
#include "application.h"
#include "clickbinding.h"
#include "editmenu.h"
#include "controlevents.h"
#include "controlstyle.h"
#include "formatting.h"
#include "magnifierimage.h"
#include "messagebox.h"
#include "viewer/reportoutput.h"

#include "korax/db/field.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

#include <memory>
#include <stdexcept>

QPointer<TF_RSumarioInventarioFisico> F_RSumarioInventarioFisico;

namespace {

// The server clock may run at most this far (in days) from the local one, limits included.
constexpr double kClockTolerance = 0.125;

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    korax::ui::autoSizeLabel(label);
}

} // namespace

TF_RSumarioInventarioFisico::TF_RSumarioInventarioFisico(QWidget *parent)
    : TF_Print_Form5(parent)
    , m_summary(std::make_unique<InventorySummary>())
    , Q_Inventario(&m_summary->Q_Inventario)
    , Q_Relatorio(&m_summary->Q_Relatorio)
    , DS_Relatorio(&m_summary->DS_Relatorio)
    , PipelineRelatorio(m_summary->PipelineRelatorio)
    , Q_Caixas(&m_summary->Q_Caixas)
    , DS_Caixas(&m_summary->DS_Caixas)
    , PipelineCaixas(m_summary->PipelineCaixas)
    , ppReport(m_summary->ppReport)
    , m_ui(std::make_unique<Ui::TF_RSumarioInventarioFisico>())
{
    // The base named the window F_Print_Form5 and uic keeps a name already set; the base's
    // translated caption is keyed to that name, and this window's caption stays Portuguese.
    setObjectName(QStringLiteral("F_RSumarioInventarioFisico"));
    m_ui->setupUi(this);
    korax::ui::applyControlStyles(this);
    m_ui->bPsqInventario->setIcon(korax::lookup::magnifierIcon());

    // The report calls the window's handlers, as its design binds them.
    ppReport.beforePrint = [this] { ppReportBeforePrint(); };
    ppReport.findBand(QStringLiteral("ppHeaderBand2"))->beforePrint = [this] { ppHeaderBand2BeforePrint(); };
    ppReport.findBand(QStringLiteral("RodapeProduto"))->beforePrint = [this] { RodapeProdutoBeforePrint(); };
    connect(m_ui->cbCaixas, &QCheckBox::toggled, this, [this](bool on) { m_summary->setListLabels(on); });
    m_summary->setListLabels(m_ui->cbCaixas->isChecked());

    korax::ui::onExit(m_ui->edtInventario, this, &TF_RSumarioInventarioFisico::edtInventarioExit);
    korax::ui::onKeyDown(m_ui->edtInventario, this, &TF_RSumarioInventarioFisico::edtInventarioKeyDown);
    korax::ui::onKeyPress(m_ui->edtInventario, this, &TF_RSumarioInventarioFisico::edtInventarioKeyPress);
    // Pasting from the menu stays; its Ctrl+V, dropped by the key press, is not offered.
    korax::ui::showOnlyTakenShortcutsInMenu(m_ui->edtInventario);
    korax::ui::bindClick(m_ui->bPsqInventario, this, &TF_RSumarioInventarioFisico::bPsqInventarioClick);
    korax::ui::bindClick(B_Visualiza(), this, &TF_RSumarioInventarioFisico::VisualizaImprime);
    korax::ui::bindClick(B_Imprime(), this, &TF_RSumarioInventarioFisico::VisualizaImprime);

    setTabOrder(m_ui->edtInventario, m_ui->cbCaixas);
    m_ui->edtInventario->setFocus();
}

TF_RSumarioInventarioFisico::~TF_RSumarioInventarioFisico() = default;

QLabel *TF_RSumarioInventarioFisico::Label1() const { return m_ui->Label1; }
QLineEdit *TF_RSumarioInventarioFisico::edtInventario() const { return m_ui->edtInventario; }
QToolButton *TF_RSumarioInventarioFisico::bPsqInventario() const { return m_ui->bPsqInventario; }
QLabel *TF_RSumarioInventarioFisico::lbl1() const { return m_ui->lbl1; }
QLabel *TF_RSumarioInventarioFisico::lbl2() const { return m_ui->lbl2; }
QLabel *TF_RSumarioInventarioFisico::lblAlmoxarifado() const { return m_ui->lblAlmoxarifado; }
QLabel *TF_RSumarioInventarioFisico::lblData() const { return m_ui->lblData; }
QCheckBox *TF_RSumarioInventarioFisico::cbCaixas() const { return m_ui->cbCaixas; }

void TF_RSumarioInventarioFisico::edtInventarioKeyPress(QObject *, QChar &key)
{
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!digit && key != QChar(8))
        key = QChar();
}

void TF_RSumarioInventarioFisico::edtInventarioKeyDown(QObject *, int &key, Qt::KeyboardModifiers)
{
    QToolButton *button = m_ui->bPsqInventario;
    if (key == Qt::Key_F3 && button->isEnabled() && button->isVisibleTo(this))
        bPsqInventarioClick(nullptr);
}

double TF_RSumarioInventarioFisico::inventarioInformado() const
{
    return korax::format::strToFloat(m_ui->edtInventario->text().trimmed());
}

void TF_RSumarioInventarioFisico::edtInventarioExit(QObject *)
{
    if (m_ui->edtInventario->text().trimmed().isEmpty())
        m_ui->edtInventario->setText(QStringLiteral("0"));
    m_summary->lookUp(inventarioInformado());

    setLabelText(m_ui->lblAlmoxarifado, Q_Inventario->fieldByName(QStringLiteral("almoxarifado")).asString());
    const korax::db::Field &data = Q_Inventario->fieldByName(QStringLiteral("data"));
    setLabelText(m_ui->lblData, data.isNull() ? QString() : korax::format::dateTimeToString(data.asDateTime()));
}

void TF_RSumarioInventarioFisico::bPsqInventarioClick(QObject *)
{
    setActiveControl(m_ui->edtInventario);
    if (!F_PesquisaGlobal5)
        throw std::runtime_error("The inventory list (F_PesquisaGlobal5) has not been created");
    const QVariant chosen = F_PesquisaGlobal5->Open(InventorySummary::inventoryListStatement(), 2, 1, 1,
                                                    pgWordSearch, QString());
    if (chosen.isNull() || !chosen.isValid())
        return;
    bool number = false;
    const double value = chosen.toDouble(&number);
    m_ui->edtInventario->setText(number ? korax::format::floatToString(value) : chosen.toString());
    edtInventarioExit(nullptr);
}

void TF_RSumarioInventarioFisico::AbreRelatorio()
{
    if (m_ui->edtInventario->text().trimmed().isEmpty()) {
        korax::ui::messageBox(QStringLiteral("Informe o inventário para poder continuar!"),
                              korax::ui::kWarningCaption, korax::ui::MessageButtons::Ok,
                              korax::ui::MessageIcon::Warning);
        korax::ui::abortSilently();
    }
    m_summary->open(inventarioInformado());
}

void TF_RSumarioInventarioFisico::VisualizaImprime(QObject *sender)
{
    AbreRelatorio();
    if (sender == B_Imprime()) {
        ppReport.allowPrintToFile = true;
        ppReport.deviceType = korax::report::DeviceType::Printer;
        korax::report::printReport(ppReport, this);
        return;
    }
    ppReport.deviceType = korax::report::DeviceType::Screen;
    const auto closeReport = qScopeGuard([this] { Q_Relatorio->close(); });
    showPreview(&ppReport, this);
}

void TF_RSumarioInventarioFisico::ppReportBeforePrint()
{
    m_summary->ppReportBeforePrint();
}

void TF_RSumarioInventarioFisico::ppHeaderBand2BeforePrint()
{
    m_summary->ppHeaderBand2BeforePrint();
}

void TF_RSumarioInventarioFisico::RodapeProdutoBeforePrint()
{
    m_summary->RodapeProdutoBeforePrint();
}

void Ex_F_RSumarioInventarioFisico(bool modal)
{
    auto *window = TF_Print_Form5::create<TF_RSumarioInventarioFisico>();
    if (auto *application = korax::ui::Application::instance())
        application->own(window);
    if (DataModule_Library)
        window->setLangDispatcher(DataModule_Library->siLangDispatcher_Main());
    F_RSumarioInventarioFisico = window;

    // Both clocks are read in either mode; a failure here leaves the window to its owner.
    const double servidor = DataHoraServidor();
    const double local = korax::format::fromDateTime(QDateTime::currentDateTime());

    if (!modal) {
        window->show();
        return;
    }
    const std::unique_ptr<TF_RSumarioInventarioFisico> modalWindow(window);
    if (servidor - kClockTolerance > local || servidor + kClockTolerance < local) {
        korax::ui::messageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                              korax::ui::MessageDialogType::Warning, korax::ui::MessageButtons::Ok);
        return;
    }
    modalWindow->showModal();
}
