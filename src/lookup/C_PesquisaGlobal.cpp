/*
 * Shows the rows of a caller's statement in a grid and returns the values of the accepted row. The
 * caller fills Query and sets ResultField and WordSearch, then calls Open, which runs the window
 * modally; FormShow opens the statement as the window appears. Searching rebinds the typed pattern
 * and reopens Query, and the grid follows through DataSource1. The button handlers set the modal
 * result, which lets Open carry on and copy the row before closing Query.
 */
#include "C_PesquisaGlobal.h"

#include "ui_C_PesquisaGlobal.h"

#include "magnifierimage.h"
#include "searchstatement.h"

#include "clickbinding.h"
#include "contextmenu.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "gridheader.h"
#include "guard.h"

#include <korax/db/datasource.h>
#include <korax/db/dberror.h>
#include <korax/db/field.h>
#include <korax/db/param.h>
#include <korax/db/query.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

using korax::ui::bindClick;
using korax::ui::performClick;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : korax::ui::Form(parent), m_ui(std::make_unique<Ui::TF_PesquisaGlobal>())
{
    m_ui->setupUi(this);
    m_ui->B_Pesquisa->setIcon(korax::lookup::magnifierIcon());
    korax::ui::applyControlStyles(this);
    // The caption sits beside the glass: the button is only 21 px high.
    m_ui->B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    resize(426, 336);
    setPosition(Position::ScreenCenter);

    // The public members are plain aliases of widgets owned by this window, so callers must not
    // delete them.
    Panel_ToolBar = m_ui->Panel_ToolBar;
    Panel_TopToolBar = m_ui->Panel_TopToolBar;
    ToolBar1 = m_ui->ToolBar1;
    Bevel_Panel = m_ui->Bevel_Panel;
    B_OK = m_ui->B_OK;
    B_Cancela = m_ui->B_Cancela;
    Panel1 = m_ui->Panel1;
    Label1 = m_ui->Label1;
    RadioButton1 = m_ui->RadioButton1;
    RadioButton2 = m_ui->RadioButton2;
    RadioButton3 = m_ui->RadioButton3;
    Word_Search = m_ui->Word_Search;
    B_Pesquisa = m_ui->B_Pesquisa;
    DBGrid1 = m_ui->DBGrid1;

    QFont radioFont = korax::ui::windowFont();
    radioFont.setFamily(QStringLiteral("Times New Roman"));
    radioFont.setItalic(true);
    for (QRadioButton *radio : {RadioButton1, RadioButton2, RadioButton3})
        radio->setFont(radioFont);

    Query = new korax::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new korax::db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    // Grid, data source and query form a chain: reopening Query is enough to refresh the rows
    // shown.
    DataSource1->setDataSet(Query);

    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setRowIndicator(true);
    DBGrid1->setHotTracking(true);
    QFont titleFont = DBGrid1->titleHeader()->font();
    titleFont.setBold(true);
    DBGrid1->titleHeader()->setFont(titleFont);

    // The grid's menu acts in the grid, the panel's in the search panel; the
    // window itself has none, so Esc in the panel does nothing.
    PopupMenu1 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu1"), this);
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                     QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    // Return accepts a row while in the grid but starts a search in the panel, which is why the
    // two menus are attached to different controls.
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"),
                              QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                   QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachTo(DBGrid1);
    PopupMenu2 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu2"), this);
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                                     QKeySequence(Qt::Key_Return));
    PopupMenu2->attachTo(Panel1);

    bindClick(B_OK, this, &TF_PesquisaGlobal::B_OKClick);
    bindClick(B_Cancela, this, &TF_PesquisaGlobal::B_CancelaClick);
    bindClick(B_Pesquisa, this, &TF_PesquisaGlobal::B_PesquisaClick);
    bindClick(Pesquisar1, this, &TF_PesquisaGlobal::Pesquisar1Click);
    bindClick(OK1, this, &TF_PesquisaGlobal::OK1Click);
    bindClick(Cancela1, this, &TF_PesquisaGlobal::Cancela1Click);
    bindClick(Pesquisar2, this, &TF_PesquisaGlobal::Pesquisar2Click);
    connect(DBGrid1, &korax::ui::DataGrid::titleClicked, this,
            [this](const korax::ui::DataGridColumn &column) {
                korax::ui::runGuarded(DBGrid1, [&] { DBGrid1TitleClick(column); });
            });
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open()
{
    // Closes Query on every way out, including a throw from the field access below. The values are
    // copied before it runs.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    if (showModal() != korax::ui::mrOk)
        return QVariant();
    // A statement that failed at show left no list to accept from.
    if (!Query->isActive())
        return QVariant();
    // A field number outside the list is the caller's error, reported as the
    // field access reports it.
    const QVariant result = Query->field(ResultField - 1).value();
    // Reached after an accepted row alone, so a cancelled lookup leaves the values of the previous
    // one in Results.
    Results.resize(Query->fieldCount());
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results[i] = Query->field(i).value();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(qint32 index) const
{
    // Before a first accepted row Results is empty and every index throws. The message gives the
    // position counted from 0: with 5 values, asking for 6 reports index 5.
    if (index < 1 || index > Results.size())
        throw korax::db::DbError(QStringLiteral("Field index %1 out of range").arg(index - 1));
    return Results.at(index - 1);
}

QString TF_PesquisaGlobal::searchPattern() const
{
    using namespace korax::lookup;
    // Typing abc gives %ABC% with the first button, ABC% with the second and %ABC otherwise. An
    // empty field gives %% or a single %, so as a LIKE pattern it does not narrow the list by
    // content.
    const QString text = trimControls(asciiUpper(Word_Search->text()));
    const QString percent = QStringLiteral("%");
    if (RadioButton1->isChecked())
        return percent + text + percent;
    if (RadioButton2->isChecked())
        return text + percent;
    return percent + text;
}

void TF_PesquisaGlobal::bindSearchPattern()
{
    // Bound, never spliced into the text: quotes and comment marks stay data.
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(searchPattern());
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before the pattern is bound, so a new showing does not start with the text of the
    // last search.
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        setActiveControl(Word_Search);
        // Bound in this branch alone, since a statement used without the search panel need not
        // have a WordSearch parameter.
        bindSearchPattern();
    } else {
        Panel1->hide();
    }
    // Closing first makes open run the statement again with the current parameter, even if Query
    // was already open.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    bindSearchPattern();
    // Held in a named variable so that the bound controls stay quiet until the method ends,
    // sparing the grid the empty state between close and open. It is also released if open throws.
    const korax::db::ControlsDisabled quiet(*Query);
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_OKClick()
{
    // Ends the showModal call in Open, which then reads the current row.
    setModalResult(korax::ui::mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    setModalResult(korax::ui::mrCancel);
}

void TF_PesquisaGlobal::DBGrid1DblClick()
{
    performClick(B_OK);
}

void TF_PesquisaGlobal::OK1Click()
{
    performClick(B_OK);
}

void TF_PesquisaGlobal::Cancela1Click()
{
    performClick(B_Cancela);
}

void TF_PesquisaGlobal::Pesquisar1Click()
{
    performClick(B_Pesquisa);
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    performClick(B_Pesquisa);
    // With the focus in the grid, the next Return accepts a row through OK1 instead of repeating
    // the search.
    setActiveControl(DBGrid1);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const korax::ui::DataGridColumn &Column)
{
    OrdenarPorColuna(DBGrid1, Column);
}

void TF_PesquisaGlobal::formShow()
{
    FormShow();
}

bool TF_PesquisaGlobal::eventFilter(QObject *watched, QEvent *event)
{
    // Events can arrive while the constructor is still running, before DBGrid1 is assigned, hence
    // the null test. Mouse events of a scrolling view go to its viewport, not to the grid itself.
    if (DBGrid1 && watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        korax::ui::runGuarded(DBGrid1, [this] { DBGrid1DblClick(); });
        // Consumes the double click, so the grid does not handle it after the row has been
        // accepted.
        return true;
    }
    return korax::ui::Form::eventFilter(watched, event);
}
