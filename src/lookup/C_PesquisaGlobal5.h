#pragma once

#include "pgstyle.h"
#include "wordsearchform.h"

#include <memory>

namespace Ui {
class TF_PesquisaGlobal5;
}

namespace korax::db {
class DataSet;
}

// The word-search lookup the module's windows use: lists a caller's statement,
// narrows it by a typed value, re-sorts it by a title click, and returns one
// column of the accepted row. A search that leaves a single row accepts it.
class TF_PesquisaGlobal5 : public korax::lookup::WordSearchForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    QFrame *ToolBar2 = nullptr;
    QFrame *ToolButton2 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *B_Localiza = nullptr;

    // ResultField and DefaultField count every column of the statement, ROWID
    // included. Null when nothing was accepted.
    QVariant Open(const QString &SQL, qint32 ResultField, qint32 DefaultField,
                  qint32 DefaultOperator, pgStyle Style, const QString &OrderField);

    void B_LocalizaClick();
    void Word_SearchChange();
    void QueryAfterOpen(korax::db::DataSet &DataSet);

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal5> m_ui;
};

// The single instance, from module start to LibExit.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
