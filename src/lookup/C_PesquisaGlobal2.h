#pragma once

#include "pgstyle.h"
#include "wordsearchform.h"

#include <memory>

namespace Ui {
class TF_PesquisaGlobal2;
}

// The older word-search lookup: the same list and search as TF_PesquisaGlobal5,
// with the search button in the search panel, no ordering at open, ROWID shown
// like any column, and a single matching row left for the user to accept.
class TF_PesquisaGlobal2 : public korax::lookup::WordSearchForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QFrame *ToolBar1 = nullptr;
    QFrame *ToolButton1 = nullptr;
    QToolButton *B_Pesquisa = nullptr;

    // Null when nothing was accepted.
    QVariant Open(const QString &SQL, qint32 ResultField, qint32 DefaultField,
                  qint32 DefaultOperator, pgStyle Style);

    void B_PesquisaClick();
    void DBGrid1KeyDown(int &key, Qt::KeyboardModifiers shift);

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal2> m_ui;
};

// The single instance, from module start to LibExit.
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
