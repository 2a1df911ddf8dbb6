#pragma once

#include "boundcolumns.h"
#include "pgstyle.h"
#include "wordsearchform.h"

#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;

namespace Ui {
class TF_PesquisaGlobal5Report;
}

namespace korax::ui {
struct RowColors;
}

// What a caller fills before opening the multi-select lookup.
struct TParametrosPesquisa
{
    QString Sql;
    // The column returned: counted from 1 over the statement's columns in
    // single mode, over the columns after SEL in multiple-selection mode.
    qint32 ResultField = 1;
    // Column list entry preselected, counted from 1 once SEL and the active flag are out.
    qint32 DefaultField = 2;
    qint32 DefaultOperator = 3;  // "Contendo"
    // Upper-case name of the active-flag column (1 active, 0 inactive); empty: none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;  // not read: the search panel always shows
    bool utilizaMultiplasSelecao = false;
};

// The lookup for report filters: the word-search list with an optional
// active/inactive filter (inactive rows in red) and an optional multiple
// selection through a check-box column whose marks stay in the client cache.
// Open returns the chosen values as a new list, or none.
class TF_PesquisaGlobal5Report : public korax::lookup::WordSearchForm
{
    Q_OBJECT

public:
    // Grid positions: the check box first, the active flag last, data between.
    static constexpr int kSelectionPosition = 0;
    static constexpr int kActivePosition = 10;

    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QFrame *ToolBar2 = nullptr;
    QFrame *ToolButton2 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel5 = nullptr;
    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    korax::ui::DataGrid *cxGrid1 = nullptr;
    // The grid's fixed columns: grdColunSelecionado, cxGrid1DBTableView1Column2
    // to cxGrid1DBTableView1Column10, grdAtivo.
    korax::lookup::BoundColumns cxGrid1DBTableView1;

    // The caller owns the list; null when the user cancels or Open fails.
    std::unique_ptr<QStringList> Open();

    void MontarSqlBase();
    void LimparParametros();

    void FormCreate();
    bool FormCloseQuery();
    void B_LocalizaClick();
    void Word_SearchChange();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1CustomDrawCell(int row, bool selected, korax::ui::RowColors &colors) const;

protected:
    void FormShow() override;
    bool closeQuery() override;
    void gridDoubleClick() override;

private:
    // Open's steps up to the modal show.
    void prepareList();
    void fitColumns();
    void collectResults(QStringList &list);
    // Sets the mark of every row, in the grid's display order, from its current one.
    void markRows(const std::function<bool(bool marked)> &mark);
    bool multipleSelection() const;

    std::unique_ptr<Ui::TF_PesquisaGlobal5Report> m_ui;
};

// The single instance, from module start to LibExit.
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
