#pragma once

#include "form.h"
#include "pgstyle.h"

#include <QFont>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace korax::db {
class DataSource;
class Query;
}

namespace korax::ui {
class ContextMenu;
class DataGrid;
class DataGridColumn;
}

namespace korax::lookup {

// What the two word-search lookups share: the statement kept between marker
// comments, the search panel, the grid and the menus with their shortcuts.
// A derived window builds its controls from its own design, hands them over in
// its constructor and calls setUpWordSearch().
class WordSearchForm : public korax::ui::Form
{
    Q_OBJECT

public:
    ~WordSearchForm() override;

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QFrame *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    korax::ui::DataGrid *DBGrid1 = nullptr;

    korax::db::Query *Query = nullptr;
    korax::db::DataSource *DataSource1 = nullptr;

    korax::ui::ContextMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    korax::ui::ContextMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;

    static QString Predicado(const QString &operador, const QString &valor);

    void B_OKClick();
    void B_CancelaClick();
    void Pesquisar1Click();
    void Localizar1Click();
    void OK1Click();
    void DBGrid1DblClick();
    void Cancela1Click();
    void Word_SearchKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DBGrid1TitleClick(const korax::ui::DataGridColumn &Column);

    pgStyle style() const { return m_style; }

protected:
    // The small bold font of the case buttons, the same in both dialogs.
    static QFont caseButtonFont();

    struct Design
    {
        QAbstractButton *searchButton = nullptr;
        QString searchItemCaption;  // the F3 item of PopupMenu1
        QString enterItemCaption;   // the Enter item of PopupMenu2
        QWidget *enterItemOwner = nullptr;
        bool listsRowId = true;     // false: no ROWID entry in ComboBox1
        bool ordersAtOpen = true;   // false: Open writes no ordering line
        bool ordersByTitle = true;  // false: a title click does nothing
    };

    explicit WordSearchForm(QWidget *parent = nullptr);

    // The non-visual parts, menus and bindings, once the controls are set.
    void setUpWordSearch(const Design &design);

    // Open: wraps and runs the statement, shows the list modally, returns the
    // ResultField value of the accepted row or Null.
    QVariant openList(const QString &sql, qint32 resultField, qint32 defaultField,
                      qint32 defaultOperator, pgStyle style, const QString &orderField);

    // The search up to the reopened list (the search buttons' common steps).
    void searchList();
    // The statement with the condition of the search panel in place of the old one.
    QStringList conditionedStatement() const;
    // After a search: one row is accepted at once; with two or more the list
    // goes back to its first row and the click chain ends silently. Reads at
    // most two rows.
    void acceptSingleRow();
    // A double click in the rows' area.
    virtual void gridDoubleClick();

    QAbstractButton *searchButton() const { return m_design.searchButton; }
    void formShow() override;
    virtual void FormShow() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillColumnList(qint32 defaultField);

    Design m_design;
    pgStyle m_style = pgWordSearch;
};

} // namespace korax::lookup
