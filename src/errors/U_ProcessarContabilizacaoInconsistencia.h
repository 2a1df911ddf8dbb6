#pragma once

#include "C_Form5.h"
#include "dbpipeline.h"
#include "model/report.h"

#include <QPointer>
#include <QString>

#include <memory>

class QFrame;
class QToolButton;

namespace Ui {
class TF_ProcessarContabilizacaoInconsistencia;
}
namespace korax::db {
class DataSource;
class Query;
}
namespace korax::ui {
class DataGrid;
}

// The accounting inconsistencies of a failed online posting: a grid of the rows the server
// recorded, with their count, and the printed list headed by the current company and the
// period.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    // Opens Q_Inconsistencia; a server failure leaves the constructor.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    korax::db::DataSource *DS_Inconsistencia = nullptr;
    korax::db::Query *Q_Inconsistencia = nullptr;
    QFrame *ToolButton1 = nullptr;
    QToolButton *B_Imprime = nullptr;
    korax::report::Report Relatorio;
    korax::report::DBPipeline Q_Relatorio;
    korax::ui::DataGrid *cxGrid1 = nullptr;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender);
    void RelatorioBeforePrint();

    // The same list written as a PDF file (the "PDFFile" device), with no dialog.
    void ImprimeArquivoPDF(const QString &fileName);

private:
    void setUpGrid();
    void sizeGridColumns();

    std::unique_ptr<Ui::TF_ProcessarContabilizacaoInconsistencia> m_ui;
};

// Creates the list window through the application object (which then owns it) and points
// F_ProcessarContabilizacaoInconsistencia at it. A failure while it is created (its query,
// FormCreate) destroys it again and leaves the reference as it was.
TF_ProcessarContabilizacaoInconsistencia *createProcessarContabilizacaoInconsistencia();

// The latest list window created.
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;
