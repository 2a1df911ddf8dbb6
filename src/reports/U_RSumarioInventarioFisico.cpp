#include "U_RSumarioInventarioFisico.h"
#include "ui_U_RSumarioInventarioFisico.h"

#include "RSumarioInventarioFisicoLayout.h"
#include "sqlresource.h"

#include "C_PesquisaGlobal5.h"
#include "U_Datamodule_Library.h"
#include "U_KORAX.h"
#include "U_Preview.h"
#include "abort.h"
#include "application.h"
#include "clickbinding.h"
#include "controlevents.h"
#include "controlstyle.h"
#include "formatting.h"
#include "magnifierimage.h"
#include "messagebox.h"
#include "viewer/reportoutput.h"

#include "korax/db/datasource.h"
#include "korax/db/field.h"
#include "korax/db/param.h"
#include "korax/db/query.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>
#include <stdexcept>

QPointer<TF_RSumarioInventarioFisico> F_RSumarioInventarioFisico;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// The server clock may run at most this far (in days) from the local one, limits included.
constexpr double kClockTolerance = 0.125;

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    korax::ui::autoSizeLabel(label);
}

// Puts a report's device and file back when a run is over.
class DeviceRestorer
{
public:
    explicit DeviceRestorer(korax::report::Report &report)
        : m_report(report), m_device(report.deviceType), m_file(report.textFileName)
    {
    }
    ~DeviceRestorer()
    {
        m_report.deviceType = m_device;
        m_report.textFileName = m_file;
    }
    DeviceRestorer(const DeviceRestorer &) = delete;
    DeviceRestorer &operator=(const DeviceRestorer &) = delete;

private:
    korax::report::Report &m_report;
    korax::report::DeviceType m_device;
    QString m_file;
};

} // namespace

TF_RSumarioInventarioFisico::TF_RSumarioInventarioFisico(QWidget *parent)
    : TF_Print_Form5(parent)
    , m_ui(std::make_unique<Ui::TF_RSumarioInventarioFisico>())
{
    // The base named the window F_Print_Form5 and uic keeps a name already set; the base's
    // translated caption is keyed to that name, and this window's caption stays Portuguese.
    setObjectName(QStringLiteral("F_RSumarioInventarioFisico"));
    m_ui->setupUi(this);
    korax::ui::applyControlStyles(this);
    m_ui->bPsqInventario->setIcon(korax::lookup::magnifierIcon());

    Q_Inventario = newQuery("Q_Inventario", QStringLiteral("Q_Inventario.sql"));
    Q_Relatorio = newQuery("Q_Relatorio", QStringLiteral("Q_Relatorio.sql"));
    Q_Caixas = newQuery("Q_Caixas", QStringLiteral("Q_Caixas.sql"));
    DS_Relatorio = new korax::db::DataSource(this);
    DS_Relatorio->setObjectName(QStringLiteral("DS_Relatorio"));
    DS_Relatorio->setDataSet(Q_Relatorio);
    DS_Caixas = new korax::db::DataSource(this);
    DS_Caixas->setObjectName(QStringLiteral("DS_Caixas"));
    DS_Caixas->setDataSet(Q_Caixas);
    PipelineRelatorio.setDataSource(DS_Relatorio);
    PipelineCaixas.setDataSource(DS_Caixas);

    buildRSumarioInventarioFisicoLayout(ppReport, &PipelineRelatorio, &PipelineCaixas);
    ppReport.beforePrint = [this] { ppReportBeforePrint(); };
    ppReport.findBand(QStringLiteral("ppHeaderBand2"))->beforePrint = [this] { ppHeaderBand2BeforePrint(); };
    ppReport.findBand(QStringLiteral("RodapeProduto"))->beforePrint = [this] { RodapeProdutoBeforePrint(); };

    korax::ui::onExit(m_ui->edtInventario, this, &TF_RSumarioInventarioFisico::edtInventarioExit);
    korax::ui::onKeyDown(m_ui->edtInventario, this, &TF_RSumarioInventarioFisico::edtInventarioKeyDown);
    korax::ui::onKeyPress(m_ui->edtInventario, this, &TF_RSumarioInventarioFisico::edtInventarioKeyPress);
    korax::ui::bindClick(m_ui->bPsqInventario, this, &TF_RSumarioInventarioFisico::bPsqInventarioClick);
    korax::ui::bindClick(B_Visualiza(), this, &TF_RSumarioInventarioFisico::VisualizaImprime);
    korax::ui::bindClick(B_Imprime(), this, &TF_RSumarioInventarioFisico::VisualizaImprime);

    setTabOrder(m_ui->edtInventario, m_ui->cbCaixas);
    m_ui->edtInventario->setFocus();
}

TF_RSumarioInventarioFisico::~TF_RSumarioInventarioFisico() = default;

korax::db::Query *TF_RSumarioInventarioFisico::newQuery(const char *name, const QString &resource)
{
    auto *query = new korax::db::Query(this);
    query->setObjectName(QLatin1String(name));
    query->setDatabaseName(kDataBase);
    query->setSql(reportSqlLines(resource));
    return query;
}

QLabel *TF_RSumarioInventarioFisico::Label1() const { return m_ui->Label1; }
QLineEdit *TF_RSumarioInventarioFisico::edtInventario() const { return m_ui->edtInventario; }
QToolButton *TF_RSumarioInventarioFisico::bPsqInventario() const { return m_ui->bPsqInventario; }
QLabel *TF_RSumarioInventarioFisico::lbl1() const { return m_ui->lbl1; }
QLabel *TF_RSumarioInventarioFisico::lbl2() const { return m_ui->lbl2; }
QLabel *TF_RSumarioInventarioFisico::lblAlmoxarifado() const { return m_ui->lblAlmoxarifado; }
QLabel *TF_RSumarioInventarioFisico::lblData() const { return m_ui->lblData; }
QCheckBox *TF_RSumarioInventarioFisico::cbCaixas() const { return m_ui->cbCaixas; }

QString TF_RSumarioInventarioFisico::inventoryListStatement()
{
    return reportSqlLines(QStringLiteral("PesquisaInventario.sql")).join(QLatin1Char(' '));
}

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
    Q_Inventario->close();
    Q_Inventario->paramByName(QStringLiteral("id_inventario")).setAsFloat(inventarioInformado());
    Q_Inventario->open();

    setLabelText(m_ui->lblAlmoxarifado, Q_Inventario->fieldByName(QStringLiteral("almoxarifado")).asString());
    const korax::db::Field &data = Q_Inventario->fieldByName(QStringLiteral("data"));
    setLabelText(m_ui->lblData, data.isNull() ? QString() : korax::format::dateTimeToString(data.asDateTime()));
}

void TF_RSumarioInventarioFisico::bPsqInventarioClick(QObject *)
{
    setActiveControl(m_ui->edtInventario);
    if (!F_PesquisaGlobal5)
        throw std::runtime_error("The inventory list (F_PesquisaGlobal5) has not been created");
    const QVariant chosen = F_PesquisaGlobal5->Open(inventoryListStatement(), 2, 1, 1, pgWordSearch, QString());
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
    Q_Relatorio->close();
    Q_Relatorio->paramByName(QStringLiteral("ID_INVENTARIO")).setAsFloat(inventarioInformado());
    Q_Relatorio->open();

    // The label list reads an open, empty dataset until the first product footer re-opens it.
    Q_Caixas->close();
    Q_Caixas->paramByName(QStringLiteral("ID_INVENTARIO_PRODUTO")).setAsFloat(-1);
    Q_Caixas->open();

    ppReport.allowPrintToFile = true;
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
    auto *preview = new TF_Preview(this);
    F_Preview = preview;
    try {
        preview->Execute(&ppReport);
    } catch (...) {
        preview->release();
        Q_Relatorio->close();
        throw;
    }
    preview->release();
    Q_Relatorio->close();
}

void TF_RSumarioInventarioFisico::ImprimeArquivoPDF(const QString &fileName)
{
    AbreRelatorio();
    const DeviceRestorer restore(ppReport);
    ppReport.deviceType = korax::report::DeviceType::PdfFile;
    ppReport.textFileName = fileName;
    korax::report::printReport(ppReport, this);
}

void TF_RSumarioInventarioFisico::ppReportBeforePrint() {}

void TF_RSumarioInventarioFisico::ppHeaderBand2BeforePrint()
{
    const bool hasBaseDate = Q_Relatorio->isActive()
        && !Q_Relatorio->fieldByName(QStringLiteral("DATA_BASE_ESTOQUE")).isNull();
    ppReport.setElementVisible(QStringLiteral("ppLabel7"), hasBaseDate);
    ppReport.setElementVisible(QStringLiteral("ppDBText23"), hasBaseDate);
}

void TF_RSumarioInventarioFisico::RodapeProdutoBeforePrint()
{
    // Read at each footer: the box's state when the report is generated counts.
    const bool listLabels = m_ui->cbCaixas->isChecked();
    ppReport.setElementVisible(QStringLiteral("subRelatorioCaixas"), listLabels);
    if (!listLabels)
        return;
    Q_Caixas->close();
    Q_Caixas->paramByName(QStringLiteral("ID_INVENTARIO_PRODUTO"))
        .setAsFloat(Q_Relatorio->fieldByName(QStringLiteral("ID_INVENTARIO_PRODUTO")).asFloat());
    Q_Caixas->open();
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
