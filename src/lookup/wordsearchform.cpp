/*
 * Runs a modal lookup: a caller's SQL statement fills a grid, the user narrows or re-sorts it, and
 * one column of the accepted row is returned. Searching and title clicks edit the marked lines of
 * the query's current statement and reopen it, so condition and ordering survive each other. Menu
 * items, keys and double clicks press the buttons instead of doing the work themselves. The
 * controls must be set before setUpWordSearch() runs, and that before openList().
 */
#include "wordsearchform.h"

#include "searchstatement.h"

#include "abort.h"
#include "clickbinding.h"
#include "contextmenu.h"
#include "controlevents.h"
#include "datagrid.h"
#include "gridheader.h"
#include "guard.h"
#include "scopedcursor.h"

#include <korax/db/datasource.h>
#include <korax/db/field.h>
#include <korax/db/query.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace korax::lookup {

using korax::ui::bindClick;
using korax::ui::performClick;

QFont WordSearchForm::caseButtonFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

WordSearchForm::WordSearchForm(QWidget *parent)
    : korax::ui::Form(parent)
{
    // Both objects get the form as parent; the visual controls are still null here.
    Query = new korax::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new korax::db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
}

WordSearchForm::~WordSearchForm() = default;

void WordSearchForm::setUpWordSearch(const Design &design)
{
    // The copy is needed long after set-up: openList(), fillColumnList() and searchButton() read
    // it.
    m_design = design;

    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setRowIndicator(true);
    DBGrid1->setHotTracking(true);
    QFont titleFont = DBGrid1->titleHeader()->font();
    titleFont.setBold(true);
    DBGrid1->titleHeader()->setFont(titleFont);

    PopupMenu1 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu1"), this);
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), design.searchItemCaption,
                                     QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"),
                              QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                   QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachTo(this);
    PopupMenu1->attachTo(DBGrid1);

    PopupMenu2 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu2"), this);
    // OK1 uses the Return key too; this item belongs to the menu attached to enterItemOwner alone.
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), design.enterItemCaption,
                                     QKeySequence(Qt::Key_Return));
    PopupMenu2->attachTo(design.enterItemOwner);

    bindClick(B_OK, this, &WordSearchForm::B_OKClick);
    bindClick(B_Cancela, this, &WordSearchForm::B_CancelaClick);
    bindClick(Pesquisar1, this, &WordSearchForm::Pesquisar1Click);
    bindClick(OK1, this, &WordSearchForm::OK1Click);
    bindClick(Cancela1, this, &WordSearchForm::Cancela1Click);
    bindClick(Localizar1, this, &WordSearchForm::Localizar1Click);
    korax::ui::onKeyDown(Word_Search, this, &WordSearchForm::Word_SearchKeyDown);
    // Decided once, here: without the connection a title click never reaches DBGrid1TitleClick().
    if (design.ordersByTitle) {
        connect(DBGrid1, &korax::ui::DataGrid::titleClicked, this,
                [this](const korax::ui::DataGridColumn &column) {
                    korax::ui::runGuarded(DBGrid1, [&] { DBGrid1TitleClick(column); });
                });
    }
}

QString WordSearchForm::Predicado(const QString &operador, const QString &valor)
{
    // The namespace must be written out, since the bare name would find this member and call
    // itself without end.
    return lookup::Predicado(operador, valor);
}

// Field and operator numbers count from 1. The call blocks until the window closes, and the query
// is closed again on the way out.
QVariant WordSearchForm::openList(const QString &sql, qint32 resultField, qint32 defaultField,
                                  qint32 defaultOperator, pgStyle style,
                                  const QString &orderField)
{
    Query->close();
    Query->setSql(wrappedStatement(sql, m_design.ordersAtOpen ? orderField : QString()));
    // A statement that fails here raises before the window shows.
    Query->open();
    // Runs on every exit from here on, exceptions included. The returned value is built before it
    // runs, so the row is still there to read.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });

    if (style == pgWordSearch) {
        searchButton()->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillColumnList(defaultField);
        // Operator 3 selects index 2; 0 or a number past the list selects nothing.
        const bool operatorListed = defaultOperator >= 1 && defaultOperator <= ComboBox2->count();
        ComboBox2->setCurrentIndex(operatorListed ? defaultOperator - 1 : -1);
    } else {
        searchButton()->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
    }
    // Set before the window shows, so style() already answers for this opening.
    m_style = style;

    // The statement may have been replaced while the window was up, so the query is tested again
    // before its fields are read.
    if (showModal() != korax::ui::mrOk || !Query->isActive())
        return QVariant();
    // A column number outside the list is the caller's error, reported even
    // when no row was there to read.
    korax::db::Field &result = Query->field(resultField - 1);
    if (Query->isEmpty())
        return QVariant();
    return result.value();
}

void WordSearchForm::fillColumnList(qint32 defaultField)
{
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());
    const bool fieldListed = defaultField >= 1 && defaultField <= ComboBox1->count();
    // Must come before ROWID is removed. With ROWID, CODE, NAME and a default of 2, index 1
    // selects CODE, which stays selected when the entry above it goes.
    ComboBox1->setCurrentIndex(fieldListed ? defaultField - 1 : -1);
    if (m_design.listsRowId)
        return;
    // The numbering above counts ROWID; the list shows it no more.
    int rowId = -1;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
            rowId = i;
    }
    if (rowId >= 0)
        ComboBox1->removeItem(rowId);
}

QStringList WordSearchForm::conditionedStatement() const
{
    // Exact also covers the case where neither of the two buttons tested is checked.
    CaseMode mode = CaseMode::Exact;
    if (RadioMaiuscula->isChecked())
        mode = CaseMode::Upper;
    else if (RadioMinuscula->isChecked())
        mode = CaseMode::Lower;
    // Works on a copy of the lines, so the query is unchanged until searchList() hands them back.
    QStringList lines = Query->sql();
    replaceCondition(lines, searchCondition(ComboBox1->currentText(), ComboBox2->currentText(),
                                            Word_Search->text(), mode));
    return lines;
}

void WordSearchForm::searchList()
{
    // The grid hears of the new rows once, with its columns and widths kept.
    const korax::db::ControlsDisabled quiet(*Query);
    // The new lines are complete before setSql() is called; if building the condition throws, the
    // old statement stays.
    Query->setSql(conditionedStatement());
    Query->open();
}

void WordSearchForm::acceptSingleRow()
{
    // With no match the window stays open on the empty list, ready for another search.
    if (Query->isEmpty())
        return;
    // Counted without walking the cursor: the grid would follow each step.
    if (Query->hasAtLeast(2)) {
        Query->first();
        // Ends the chain here, so B_OK below is pressed for exactly one row.
        korax::ui::abortSilently();
    }
    Query->last(); // the one row, read to its end as a walk would leave it
    performClick(B_OK);
}

void WordSearchForm::B_OKClick()
{
    // openList() receives this as the result of showModal() and goes on to read the row.
    setModalResult(korax::ui::mrOk);
}

void WordSearchForm::B_CancelaClick()
{
    setModalResult(korax::ui::mrCancel);
}

void WordSearchForm::Pesquisar1Click()
{
    // This class binds no handler to the search button; pressing it runs whatever the derived
    // window has bound.
    performClick(searchButton());
}

void WordSearchForm::Localizar1Click()
{
    performClick(searchButton());
    // Reached only if the click returns normally; an abort in the search leaves the focus where it
    // was.
    setActiveControl(DBGrid1);
}

void WordSearchForm::OK1Click()
{
    performClick(B_OK);
}

void WordSearchForm::DBGrid1DblClick()
{
    performClick(B_OK);
}

void WordSearchForm::Cancela1Click()
{
    performClick(B_Cancela);
}

void WordSearchForm::Word_SearchKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Cleared through the reference to mark the key as used, and before the click, because the
    // search may end in an abort that skips later lines.
    key = 0;
    performClick(searchButton());
}

// Sorts ascending on every click, a second one on the same column included. The search condition
// above the ordering stays in force.
void WordSearchForm::DBGrid1TitleClick(const korax::ui::DataGridColumn &Column)
{
    korax::ui::ScopedCursor cursor(korax::ui::CursorKind::DatabaseWait);
    QStringList lines = Query->sql();
    replaceOrdering(lines, Column.fieldName());
    const korax::db::ControlsDisabled quiet(*Query);
    Query->setSql(lines);
    Query->open();
}

void WordSearchForm::gridDoubleClick()
{
    // Derived windows can override this virtual step to change what a double click does; by
    // default it presses B_OK.
    DBGrid1DblClick();
}

void WordSearchForm::formShow()
{
    FormShow();
}

bool WordSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click anywhere in the rows' area accepts, an empty list too.
    if (DBGrid1 && watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The true returned below keeps the event from the grid, so its own double-click handling
        // does not run as well. Other buttons and events go on to the base class.
        korax::ui::runGuarded(DBGrid1, [this] { gridDoubleClick(); });
        return true;
    }
    return korax::ui::Form::eventFilter(watched, event);
}

} // namespace korax::lookup
