#include "InventorySummary.h"

#include "RSumarioInventarioFisicoLayout.h"
#include "sqlresource.h"

#include "layout/layoutengine.h"
#include "render/pdfdevice.h"

#include "korax/db/field.h"
#include "korax/db/param.h"

#include <QScopedValueRollback>

InventorySummary::InventorySummary(const QString &databaseName)
    : m_databaseName(databaseName)
{
    setUpQuery(Q_Inventario, "Q_Inventario", QStringLiteral("Q_Inventario.sql"));
    setUpQuery(Q_Relatorio, "Q_Relatorio", QStringLiteral("Q_Relatorio.sql"));
    setUpQuery(Q_Caixas, "Q_Caixas", QStringLiteral("Q_Caixas.sql"));
    DS_Relatorio.setObjectName(QStringLiteral("DS_Relatorio"));
    DS_Relatorio.setDataSet(&Q_Relatorio);
    DS_Caixas.setObjectName(QStringLiteral("DS_Caixas"));
    DS_Caixas.setDataSet(&Q_Caixas);
    PipelineRelatorio.setDataSource(&DS_Relatorio);
    PipelineCaixas.setDataSource(&DS_Caixas);

    buildRSumarioInventarioFisicoLayout(ppReport, &PipelineRelatorio, &PipelineCaixas);
    ppReport.beforePrint = [this] { ppReportBeforePrint(); };
    ppReport.findBand(QStringLiteral("ppHeaderBand2"))->beforePrint = [this] { ppHeaderBand2BeforePrint(); };
    ppReport.findBand(QStringLiteral("RodapeProduto"))->beforePrint = [this] { RodapeProdutoBeforePrint(); };
}

InventorySummary::~InventorySummary()
{
    // The data sources point at the queries, declared before them: detach while both live.
    DS_Relatorio.setDataSet(nullptr);
    DS_Caixas.setDataSet(nullptr);
}

void InventorySummary::setUpQuery(korax::db::Query &query, const char *name, const QString &resource)
{
    query.setObjectName(QLatin1String(name));
    query.setDatabaseName(m_databaseName);
    query.setSql(reportSqlLines(resource));
}

QString InventorySummary::inventoryListStatement()
{
    return reportSqlLines(QStringLiteral("PesquisaInventario.sql")).join(QLatin1Char(' '));
}

bool InventorySummary::lookUp(double inventory)
{
    Q_Inventario.close();
    Q_Inventario.paramByName(QStringLiteral("id_inventario")).setAsFloat(inventory);
    Q_Inventario.open();
    return !Q_Inventario.isEmpty();
}

void InventorySummary::open(double inventory)
{
    Q_Relatorio.close();
    Q_Relatorio.paramByName(QStringLiteral("ID_INVENTARIO")).setAsFloat(inventory);
    Q_Relatorio.open();

    // The label list reads an open, empty dataset until the first product footer re-opens it.
    Q_Caixas.close();
    Q_Caixas.paramByName(QStringLiteral("ID_INVENTARIO_PRODUTO")).setAsFloat(-1);
    Q_Caixas.open();

    ppReport.allowPrintToFile = true;
}

void InventorySummary::close()
{
    Q_Inventario.close();
    Q_Relatorio.close();
    Q_Caixas.close();
}

void InventorySummary::writePdf(const QString &fileName)
{
    const QScopedValueRollback device(ppReport.deviceType, korax::report::DeviceType::PdfFile);
    const QScopedValueRollback file(ppReport.textFileName, fileName);
    korax::report::LayoutEngine engine(ppReport);
    korax::report::pdfdevice::write(engine, ppReport.textFileName, ppReport.documentName);
}

void InventorySummary::ppReportBeforePrint() {}

void InventorySummary::ppHeaderBand2BeforePrint()
{
    const bool hasBaseDate = Q_Relatorio.isActive()
        && !Q_Relatorio.fieldByName(QStringLiteral("DATA_BASE_ESTOQUE")).isNull();
    ppReport.setElementVisible(QStringLiteral("ppLabel7"), hasBaseDate);
    ppReport.setElementVisible(QStringLiteral("ppDBText23"), hasBaseDate);
}

void InventorySummary::RodapeProdutoBeforePrint()
{
    ppReport.setElementVisible(QStringLiteral("subRelatorioCaixas"), m_listLabels);
    if (!m_listLabels)
        return;
    Q_Caixas.close();
    Q_Caixas.paramByName(QStringLiteral("ID_INVENTARIO_PRODUTO"))
        .setAsFloat(Q_Relatorio.fieldByName(QStringLiteral("ID_INVENTARIO_PRODUTO")).asFloat());
    Q_Caixas.open();
}
