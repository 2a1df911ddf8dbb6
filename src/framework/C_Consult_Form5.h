#pragma once

#include "C_Form5.h"

#include "datagridcolumn.h"

#include <memory>

class QFrame;
class QPrintDialog;
class QPrinter;

namespace korax::ui {
class DataGrid;
}

namespace Ui {
class TF_Consult_Form5;
}

// The consultation base: the query tool bar and re-sorting a grid's query by
// a click on a column title.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame *ToolButton1;
    QToolButton *B_Localiza;
    QToolButton *b_detalhe;
    QToolButton *b_imprime;
    QToolButton *b_grafico;
    // The printer dialog descendants may open (the base never does); made on first use.
    QPrintDialog *PrintDialog1();

    virtual void B_LocalizaClick(QObject *Sender);
    // Orders the grid's query by the clicked column's field, ascending.
    virtual void CliqueTitulo(const korax::ui::DataGridColumn &Column);

    // Binds the grid's title clicks to CliqueTitulo (guarded, as every handler).
    void bindTitleClick(korax::ui::DataGrid *grid);

private:
    std::unique_ptr<Ui::TF_Consult_Form5> m_ui;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
};
