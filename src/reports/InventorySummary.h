#pragma once

#include "dbpipeline.h"
#include "model/report.h"

#include "korax/db/datasource.h"
#include "korax/db/query.h"

#include <QString>

// The physical inventory summary without a window: the inventory header, the report's rows
// and the labels read (the three statements of the report window, read from its resources),
// the two pipelines, the printed layout and the "list labels" option. The report window is a
// view onto one; inventory-summary, the benchmarks and the tests use it alone.
//
// The queries name the alias given (the module's "Data_Base" by default) and open only when
// asked. Member names are those of the report window, which shows them as its own.
class InventorySummary
{
public:
    explicit InventorySummary(const QString &databaseName = QStringLiteral("Data_Base"));
    ~InventorySummary();
    InventorySummary(const InventorySummary &) = delete;
    InventorySummary &operator=(const InventorySummary &) = delete;

    korax::db::Query Q_Inventario;
    korax::db::Query Q_Relatorio;
    korax::db::DataSource DS_Relatorio;
    korax::report::DBPipeline PipelineRelatorio;
    korax::db::Query Q_Caixas;
    korax::db::DataSource DS_Caixas;
    korax::report::DBPipeline PipelineCaixas;
    korax::report::Report ppReport;

    // Whether each product's group footer lists the labels read; read at every footer, so
    // its value while the report is generated counts.
    bool listLabels() const { return m_listLabels; }
    void setListLabels(bool on) { m_listLabels = on; }

    // Re-opens Q_Inventario on an inventory; false when there is no such inventory.
    bool lookUp(double inventory);
    // Re-opens the report's rows for an inventory, and the labels on an empty first result
    // that the first product footer replaces.
    void open(double inventory);
    void close();

    // Writes the opened report into a PDF file (the "PDFFile" device); the report's device
    // and file name are put back afterwards. Throws std::runtime_error on file errors.
    void writePdf(const QString &fileName);

    // The print-time events the layout calls.
    void ppReportBeforePrint();
    void ppHeaderBand2BeforePrint();
    void RodapeProdutoBeforePrint();

    // The inventory list a window offers to pick from.
    static QString inventoryListStatement();

private:
    void setUpQuery(korax::db::Query &query, const char *name, const QString &resource);

    QString m_databaseName;
    bool m_listLabels = false;
};
