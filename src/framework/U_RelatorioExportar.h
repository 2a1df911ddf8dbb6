#pragma once

#include "C_Consult_Form5.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class TF_Print_Form5;

namespace Ui {
class TF_RelatorioExportar;
}
namespace korax::db {
class DataSet;
}
namespace korax::report {
struct Report;
}

// The export dialog: a format ("Excel" or "PDF"), a target path, and "&Salvar", which exports
// through a hidden print window of its own. It stays open after an export.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before showing.
    korax::db::DataSet *Q_Registro = nullptr;
    korax::report::Report *ppRelatorio = nullptr;
    qint32 NumeroTotalColunas = 0;

    QLabel *Label1;
    QComboBox *cxComboFormaExportar;
    QLabel *Label11;
    QLineEdit *caminho;
    QToolButton *b_arquivo;
    // The system save-file dialog, default extension "xlsx"; made on first use.
    QFileDialog *SaveDialog1();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    virtual void b_arquivoClick(QObject *Sender);

private:
    std::unique_ptr<Ui::TF_RelatorioExportar> m_ui;
    QFileDialog *m_saveDialog = nullptr;
    QPointer<TF_Print_Form5> m_exporter;
};

// The latest export dialog created through its instance slot.
extern QPointer<TF_RelatorioExportar> F_RelatorioExportar;
