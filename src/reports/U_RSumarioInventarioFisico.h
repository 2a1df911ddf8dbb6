#pragma once

#include "C_Print_Form5.h"
#include "dbpipeline.h"
#include "model/report.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class TF_RSumarioInventarioFisico;
}
namespace korax::db {
class DataSource;
class Query;
}

// The physical inventory summary window: the user picks an inventory by its number (typed,
// or from the inventory list with F3 or the search button), sees its warehouse and date,
// chooses whether the labels read are listed under each product, and previews or prints the
// summary.
class TF_RSumarioInventarioFisico : public TF_Print_Form5
{
    Q_OBJECT

public:
    explicit TF_RSumarioInventarioFisico(QWidget *parent = nullptr);
    ~TF_RSumarioInventarioFisico() override;

    QLabel *Label1() const;
    QLineEdit *edtInventario() const;
    QToolButton *bPsqInventario() const;
    QLabel *lbl1() const;
    QLabel *lbl2() const;
    QLabel *lblAlmoxarifado() const;
    QLabel *lblData() const;
    QCheckBox *cbCaixas() const;

    korax::db::Query *Q_Inventario = nullptr;
    korax::db::Query *Q_Relatorio = nullptr;
    korax::db::DataSource *DS_Relatorio = nullptr;
    korax::report::DBPipeline PipelineRelatorio;
    korax::db::Query *Q_Caixas = nullptr;
    korax::db::DataSource *DS_Caixas = nullptr;
    korax::report::DBPipeline PipelineCaixas;
    korax::report::Report ppReport;

    void edtInventarioKeyPress(QObject *sender, QChar &key);
    void edtInventarioKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void edtInventarioExit(QObject *sender);
    void bPsqInventarioClick(QObject *sender);
    void VisualizaImprime(QObject *sender);
    void ppReportBeforePrint();
    void ppHeaderBand2BeforePrint();
    void RodapeProdutoBeforePrint();

    // The same summary, written as a PDF file (the "PDFFile" device) for batch printing.
    // Runs the report as the toolbar buttons do; device errors are std::runtime_error.
    void ImprimeArquivoPDF(const QString &fileName);

    // The inventory list the search button offers.
    static QString inventoryListStatement();

    // Opens the report's data for the inventory in the edit (both toolbar buttons start
    // with it); stops silently, after telling the user, when the edit is empty.
    void AbreRelatorio();

private:
    double inventarioInformado() const;
    korax::db::Query *newQuery(const char *name, const QString &resource);

    std::unique_ptr<Ui::TF_RSumarioInventarioFisico> m_ui;
};

// Opens the inventory summary window. Modal: only when the server clock is within three
// hours of the local one, and the window is destroyed when it closes. Non-modal: the window
// is shown and stays, hidden once closed, owned by the application object.
void Ex_F_RSumarioInventarioFisico(bool modal);

// The latest window the launcher created.
extern QPointer<TF_RSumarioInventarioFisico> F_RSumarioInventarioFisico;
