#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "ui_U_ProcessarContabilizacaoInconsistencia.h"

#include "ProcessarContabilizacaoInconsistenciaLayout.h"
#include "errorsql.h"

#include "U_KORAX.h"
#include "application.h"
#include "clickbinding.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "datasetmodel.h"
#include "formatting.h"
#include "viewer/reportoutput.h"

#include "korax/db/datasource.h"
#include "korax/db/query.h"

#include <QEvent>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>
#include <variant>

QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace {

struct GridColumn
{
    const char *field;
    const char *title;
    int width; // 0: the grid's default
};

// Display order; DESCRICAO is the description cut to 250 characters.
const GridColumn kColumns[] = {
    {"CODIGO_EMPRESA", "Empresa", 76}, {"DATA", "Data", 74},
    {"CHAVE", "Chave", 69},            {"ESPECIE", "Espécie", 126},
    {"DOCUMENTO", "Documento", 146},   {"DESCRICAO", "Descrição", 0},
};

// Calls back whenever the watched widget changes size.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QWidget *watched, std::function<void()> resized)
        : QObject(watched), m_resized(std::move(resized))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

void setLabelText(korax::report::Report &report, const QString &name, const QString &text)
{
    korax::report::Element *element = report.findElement(name);
    if (auto *label = element ? std::get_if<korax::report::Label>(element) : nullptr)
        label->text = text;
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

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent), m_ui(std::make_unique<Ui::TF_ProcessarContabilizacaoInconsistencia>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    QWidget parts;
    m_ui->setupUi(&parts);
    ToolButton1 = m_ui->ToolButton1;
    B_Imprime = m_ui->B_Imprime;
    cxGrid1 = m_ui->cxGrid1;
    const int position = toolBarPosition(B_Sair);
    insertToolBarControl(position + 1, ToolButton1);
    insertToolBarControl(position + 2, B_Imprime);
    korax::ui::applyControlStyles(ToolBar1);
    clientLayout()->addWidget(cxGrid1);

    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    Q_Inconsistencia = new korax::db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencia->setSql(errorSqlLines(QStringLiteral("Q_Inconsistencia.sql")));
    DS_Inconsistencia = new korax::db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);
    Q_Relatorio.setDataSource(DS_Inconsistencia);

    buildProcessarContabilizacaoInconsistenciaLayout(Relatorio, &Q_Relatorio);
    Relatorio.beforePrint = [this] { RelatorioBeforePrint(); };

    setUpGrid();
    korax::ui::bindClick(B_Imprime, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    // Active in the window's design: the rows are read while the window is created.
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::setUpGrid()
{
    // The view's six columns only: the whole description (DESCRICAO_ERRO) is for the report,
    // and Enter and a screen reader would meet it as a column no one sees.
    QStringList fields;
    for (const GridColumn &column : kColumns)
        fields << QString::fromLatin1(column.field);
    cxGrid1->setViewFields(fields);
    cxGrid1->setDataSource(DS_Inconsistencia);
    for (const GridColumn &column : kColumns) {
        korax::ui::ColumnSettings settings;
        settings.title = QString::fromUtf8(column.title);
        settings.titleCentered = true;
        settings.width = column.width;
        cxGrid1->setColumnSettings(QString::fromLatin1(column.field), settings);
    }
    cxGrid1->setFooterSummary(QStringLiteral("CODIGO_EMPRESA"), korax::ui::ColumnSettings::Summary::Count,
                              QStringLiteral("Total:,0"));
    cxGrid1->setFooterVisible(true);
    new ResizeWatcher(cxGrid1->viewport(), [this] { sizeGridColumns(); });
}

void TF_ProcessarContabilizacaoInconsistencia::sizeGridColumns()
{
    // The description takes the rest of the grid's width, at least its title's: its title
    // stays in sight, and a long description ends in the grid (the report prints it whole).
    const QString field = QString::fromLatin1(kColumns[std::size(kColumns) - 1].field);
    int rest = cxGrid1->viewport()->width();
    for (const GridColumn &column : kColumns)
        rest -= column.width;
    const int column = cxGrid1->columnOfField(field);
    const int title = column >= 0 ? cxGrid1->horizontalHeader()->sectionSizeHint(column) : 0;
    korax::ui::ColumnSettings settings = cxGrid1->columnSettings(field);
    const int width = std::max(rest, title);
    if (settings.width == width)
        return;
    settings.width = width;
    cxGrid1->setColumnSettings(field, settings);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = NomeEmpresa(EmpresaAtual());
    const QString &dateFormat = korax::format::formatSettings().shortDateFormat;
    const QString from = korax::format::formatDateTime(dateFormat, DataHoraServidor());
    const QString to = korax::format::formatDateTime(dateFormat, DataHoraServidor());
    sPeriodoContabil = from + QStringLiteral(" a ") + to;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    Relatorio.deviceType = korax::report::DeviceType::Printer;
    korax::report::printReport(Relatorio, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    setLabelText(Relatorio, QStringLiteral("pplbEmpresa"), sEmpresaContabil);
    setLabelText(Relatorio, QStringLiteral("pplbPeriodo"), sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::ImprimeArquivoPDF(const QString &fileName)
{
    const DeviceRestorer restore(Relatorio);
    Relatorio.deviceType = korax::report::DeviceType::PdfFile;
    Relatorio.textFileName = fileName;
    korax::report::printReport(Relatorio, this);
}

TF_ProcessarContabilizacaoInconsistencia *createProcessarContabilizacaoInconsistencia()
{
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> window(
        new TF_ProcessarContabilizacaoInconsistencia());
    window->finishCreate();
    if (auto *application = korax::ui::Application::instance())
        application->own(window.get());
    F_ProcessarContabilizacaoInconsistencia = window.get();
    return window.release();
}
