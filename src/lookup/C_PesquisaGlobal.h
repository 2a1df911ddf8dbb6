#pragma once

#include "form.h"
#include "titleordering.h"

#include <QVariant>
#include <QVector>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace Ui {
class TF_PesquisaGlobal;
}

namespace korax::db {
class DataSource;
class Query;
}

namespace korax::ui {
class ContextMenu;
class DataGrid;
class DataGridColumn;
}

// The global lookup: lists the rows of a statement the caller prepared in
// Query, optionally narrowed by a typed text bound to its WordSearch
// parameter, re-sorted by a title click, and returns one field of the accepted
// row; the row's other fields stay available through GetResults.
class TF_PesquisaGlobal : public korax::ui::Form
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    korax::ui::DataGrid *DBGrid1 = nullptr;

    korax::db::Query *Query = nullptr;
    korax::db::DataSource *DataSource1 = nullptr;

    korax::ui::ContextMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    korax::ui::ContextMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar2 = nullptr;

    // Set by the caller before Open: the field returned, counted from 1, and
    // whether the search panel feeds the statement's WordSearch parameter.
    qint32 ResultField = 1;
    bool WordSearch = false;

    // Shows the list modally; the ResultField value of the accepted row, or
    // Null. Query is closed on return.
    QVariant Open();
    // Field `index` (from 1) of the row the last successful Open accepted.
    QVariant GetResults(qint32 index) const;
    // How many values GetResults holds.
    qint32 ResultCount() const { return qint32(Results.size()); }

    void FormShow();
    void B_PesquisaClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Pesquisar2Click();
    void DBGrid1TitleClick(const korax::ui::DataGridColumn &Column);

protected:
    void formShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The typed text upper-cased (a to z only), trimmed, with the mode's wildcards.
    QString searchPattern() const;
    void bindSearchPattern();

    std::unique_ptr<Ui::TF_PesquisaGlobal> m_ui;
    QVector<QVariant> Results;
};

// The single instance, from module start to LibExit.
extern TF_PesquisaGlobal *F_PesquisaGlobal;
