#pragma once

#include "C_Print_Form5.h"
#include "InventorySummary.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class TF_RSumarioInventarioFisico;
}
// The physical inventory summary window: the user picks an inventory by its number (typed,
// or from the inventory list with F3 or the search button), sees its warehouse and date,
// chooses whether the labels read are listed under each product, and previews or prints the
// summary. The queries, pipelines and report are those of its InventorySummary, shown under
// the window's own member names; the check box sets the summary's "list labels" option.
class TF_RSumarioInventarioFisico : public TF_Print_Form5
{
    Q_OBJECT

    // First: the views below are bound to it as the window is built.
    std::unique_ptr<InventorySummary> m_summary;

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

    InventorySummary &summary() const { return *m_summary; }
    korax::db::Query *const Q_Inventario;
    korax::db::Query *const Q_Relatorio;
    korax::db::DataSource *const DS_Relatorio;
    korax::report::DBPipeline &PipelineRelatorio;
    korax::db::Query *const Q_Caixas;
    korax::db::DataSource *const DS_Caixas;
    korax::report::DBPipeline &PipelineCaixas;
    korax::report::Report &ppReport;

    void edtInventarioKeyPress(QObject *sender, QChar &key);
    void edtInventarioKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void edtInventarioExit(QObject *sender);
    void bPsqInventarioClick(QObject *sender);
    void VisualizaImprime(QObject *sender);
    void ppReportBeforePrint();
    void ppHeaderBand2BeforePrint();
    void RodapeProdutoBeforePrint();

    // Opens the report's data for the inventory in the edit (both toolbar buttons start
    // with it); stops silently, after telling the user, when the edit is empty.
    void AbreRelatorio();

private:
    double inventarioInformado() const;

    std::unique_ptr<Ui::TF_RSumarioInventarioFisico> m_ui;
};

// Opens the inventory summary window. Modal: only when the server clock is within three
// hours of the local one, and the window is destroyed when it closes. Non-modal: the window
// is shown and stays, hidden once closed, owned by the application object.
void Ex_F_RSumarioInventarioFisico(bool modal);

// The latest window the launcher created.
extern QPointer<TF_RSumarioInventarioFisico> F_RSumarioInventarioFisico;
