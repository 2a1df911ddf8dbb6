/*
 * Shows a list for report filters, set up from parametrosPesquisa, and returns the chosen values
 * as text. Open binds the statement's columns to fixed grid positions, shows the window and, after
 * an OK, reads the result while the query is still open. A search rebuilds the base statement,
 * then adds the word condition and the active or inactive filter. In multiple-selection mode the
 * marks live in the query's first column, set by a double click or the selection buttons. The
 * parameters return to their defaults after an accepted, cancelled or failed call, so they must be
 * filled before the next one.
 */
#include "C_PesquisaGlobal5Report.h"

#include "ui_C_PesquisaGlobal5Report.h"

#include "searchstatement.h"
#include "selectionimages.h"

#include "clickbinding.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "datasetmodel.h"
#include "griddelegate.h"
#include "guard.h"
#include "messagebox.h"
#include "scopedcursor.h"

#include <korax/db/field.h>
#include <korax/db/query.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

using korax::ui::bindClick;
using korax::ui::performClick;

const QString kSelName = QStringLiteral("SEL");
const QString kActiveRule = QStringLiteral("ATIVO");
constexpr int kContentWidthsAbove = 3;
constexpr int kFirstDataMinimumWidth = 50;

QStringList columnNames()
{
    // Gives 11 names: the check box at 0, Column2 to Column10 at 1 to 9, and grdAtivo at 10. These
    // places must agree with kSelectionPosition and kActivePosition.
    QStringList names{QStringLiteral("grdColunSelecionado")};
    for (int i = 2; i <= 10; ++i)
        names << QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
    names << QStringLiteral("grdAtivo");
    return names;
}

bool isMarked(const QVariant &value)
{
    // Only the text 1 counts as marked; null, 0 and other values are unmarked.
    return value.isValid() && !value.isNull() && value.toString() == QLatin1String("1");
}

QString listText(const korax::db::Field &field)
{
    return field.isNull() ? QString(QLatin1String("")) : field.asString();
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : WordSearchForm(parent),
      cxGrid1DBTableView1(columnNames()),
      m_ui(std::make_unique<Ui::TF_PesquisaGlobal5Report>())
{
    m_ui->setupUi(this);
    korax::ui::applyControlStyles(this);
    resize(526, 380);
    move(209, 128);

    Panel_ToolBar = m_ui->Panel_ToolBar;
    Panel_TopToolBar = m_ui->Panel_TopToolBar;
    Bevel_Panel = m_ui->Bevel_Panel;
    ToolBar2 = m_ui->ToolBar2;
    ToolButton2 = m_ui->ToolButton2;
    Panel2 = m_ui->Panel2;
    B_OK = m_ui->B_OK;
    B_Cancela = m_ui->B_Cancela;
    B_Localiza = m_ui->B_Localiza;
    Panel1 = m_ui->Panel1;
    Panel3 = m_ui->Panel3;
    Panel4 = m_ui->Panel4;
    Panel5 = m_ui->Panel5;
    ComboBox1 = m_ui->ComboBox1;
    ComboBox2 = m_ui->ComboBox2;
    Word_Search = m_ui->Word_Search;
    RadioMaiuscula = m_ui->RadioMaiuscula;
    RadioMinuscula = m_ui->RadioMinuscula;
    RadioIdentico = m_ui->RadioIdentico;
    pnlAtivo = m_ui->pnlAtivo;
    chkAtivos = m_ui->chkAtivos;
    chkInativos = m_ui->chkInativos;
    pnlMultiplasSelecao = m_ui->pnlMultiplasSelecao;
    b_SelecionarTodos = m_ui->b_SelecionarTodos;
    b_DesmarcarTodos = m_ui->b_DesmarcarTodos;
    b_InverterSelecao = m_ui->b_InverterSelecao;
    cxGrid1 = m_ui->cxGrid1;
    // The shared search steps work on the list's grid by this name.
    DBGrid1 = cxGrid1;
    for (QRadioButton *radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        radio->setFont(caseButtonFont());
    b_SelecionarTodos->setIcon(korax::lookup::selectAllIcon());
    b_DesmarcarTodos->setIcon(korax::lookup::selectNoneIcon());
    b_InverterSelecao->setIcon(korax::lookup::invertSelectionIcon());
    for (QToolButton *button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        button->setIconSize(QSize(20, 20));

    Design design;
    design.searchButton = B_Localiza;
    design.searchItemCaption = QStringLiteral("&Localizar");
    design.enterItemCaption = QStringLiteral("Localizar");
    design.enterItemOwner = Word_Search;
    design.ordersByTitle = false;
    setUpWordSearch(design);

    // The focused row is the selected one, drawn across the whole row.
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setRowColorHook([this](const korax::ui::DataGrid &, int row, bool selected,
                                    korax::ui::RowColors &colors) {
        cxGrid1DBTableView1CustomDrawCell(row, selected, colors);
    });
    // A reopened list gets new columns: those sized to their content are sized again.
    Query->setAfterOpen([this](korax::db::DataSet &) { fitColumns(); });

    bindClick(B_Localiza, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    bindClick(chkAtivos, this, &TF_PesquisaGlobal5Report::chkAtivosClick);
    bindClick(chkInativos, this, &TF_PesquisaGlobal5Report::chkInativosClick);
    bindClick(b_SelecionarTodos, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    bindClick(b_DesmarcarTodos, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    bindClick(b_InverterSelecao, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
    connect(Word_Search, &QLineEdit::textChanged, this,
            korax::ui::guarded([this] { Word_SearchChange(); }, Word_Search));
    FormCreate();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::FormCreate()
{
    LimparParametros();
}

void TF_PesquisaGlobal5Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::MontarSqlBase()
{
    // The markers get lines of their own after the closing bracket, so a condition can be added
    // without touching the caller's statement.
    Query->close();
    Query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                   korax::lookup::kWhereMarker, korax::lookup::kOrderByMarker});
    Query->open();
}

bool TF_PesquisaGlobal5Report::multipleSelection() const
{
    return parametrosPesquisa.utilizaMultiplasSelecao;
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // Closes the query on each way out, a cancel or an exception included, but only after
    // collectResults has read its rows.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    try {
        prepareList();
    } catch (...) {
        // Nothing shown: the caller sees no list.
        LimparParametros();
        return nullptr;
    }
    if (showModal() != korax::ui::mrOk)
        return nullptr; // the close has reset the parameters
    auto list = std::make_unique<QStringList>();
    try {
        collectResults(*list);
    } catch (...) {
        // What was collected stands.
    }
    // Reset last, since collectResults still needs ResultField and the selection mode.
    LimparParametros();
    return list;
}

// Opening comes before the binding, because the field names are read from the open query, and
// applyTo comes after it. An exception here makes Open return null without showing the window.
void TF_PesquisaGlobal5Report::prepareList()
{
    TParametrosPesquisa &p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    korax::lookup::BoundColumn &selection = cxGrid1DBTableView1.at(kSelectionPosition);
    korax::lookup::BoundColumn &active = cxGrid1DBTableView1.at(kActivePosition);
    pnlMultiplasSelecao->setVisible(multi);
    selection.visible = multi;
    selection.checkBox = true;

    // A name given by the caller is kept; the statement is searched for ATIVO, in either letter
    // case, only when there is none.
    if (p.nomeCampoAtivo.isEmpty() && korax::lookup::asciiUpper(p.Sql).contains(kActiveRule))
        p.nomeCampoAtivo = kActiveRule;
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    active.fieldName = p.nomeCampoAtivo;
    active.visible = false;

    MontarSqlBase();

    B_Localiza->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());

    int activeEntry = -1;
    int selEntry = -1;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        const QString name = ComboBox1->itemText(i);
        if (name.toUpper() == p.nomeCampoAtivo)
            activeEntry = i;
        // Multiple mode binds from position 0, so the statement's first column becomes the check
        // box and must be SEL. Single mode binds from position 1.
        if (multi) {
            if (name.toUpper() == kSelName)
                selEntry = i;
            cxGrid1DBTableView1.at(i).fieldName = name;
        } else {
            cxGrid1DBTableView1.at(i + 1).fieldName = name;
        }
    }
    // Removing the flag moves later entries up by one: with the flag at 0 and SEL at 2, SEL ends
    // at 1.
    if (activeEntry >= 0) {
        ComboBox1->removeItem(activeEntry);
        if (selEntry > activeEntry)
            --selEntry;
    }

    // The data columns show, up to position 9; the active flag, bound last, stays hidden.
    const int n = ComboBox1->count();
    // SEL is still counted in n. For CODIGO, NOME, ATIVO in single mode, n is 2 and first is 1, so
    // positions 1 and 2 show; with SEL in front, n is 3 and first is 0, and the same two show. The
    // sum may reach 10, which is nine data columns in either mode.
    const int first = multi ? 0 : 1;
    if (first + n > kActivePosition)
        throw std::out_of_range("The statement has more columns than the list shows");
    // Bindings left at higher positions by an earlier call are hidden here as well.
    for (int position = 1; position < kActivePosition; ++position)
        cxGrid1DBTableView1.at(position).visible = position < first + n;
    for (int position = 1; position < kActivePosition; ++position)
        cxGrid1DBTableView1.at(position).caption = QString();
    // An empty caption that is not null keeps the check-box title blank; a null one would show the
    // field's name.
    selection.caption = multi ? QStringLiteral("") : QString();
    cxGrid1DBTableView1.applyTo(*cxGrid1);

    // SEL counts here too, so SEL with two data columns still gets automatic widths. The mode must
    // be set before fitColumns, which tests it.
    cxGrid1->setAutoColumnWidths(n <= kContentWidthsAbove);
    fitColumns();

    // SEL leaves the list only now, after n has been used. The defaults count from 1 over what
    // remains: DefaultField 2 selects index 1, and a value out of range selects nothing.
    if (selEntry >= 0)
        ComboBox1->removeItem(selEntry);
    const bool fieldListed = p.DefaultField >= 1 && p.DefaultField <= ComboBox1->count();
    ComboBox1->setCurrentIndex(fieldListed ? p.DefaultField - 1 : -1);
    const bool operatorListed = p.DefaultOperator >= 1 && p.DefaultOperator <= ComboBox2->count();
    ComboBox2->setCurrentIndex(operatorListed ? p.DefaultOperator - 1 : -1);
}

void TF_PesquisaGlobal5Report::fitColumns()
{
    if (cxGrid1->autoColumnWidths())
        return;
    cxGrid1->sizeColumnsToContent();
    // A first data column 30 wide is widened to 50, one of 80 is left alone; a field the grid does
    // not have is skipped.
    const int firstData = cxGrid1->columnOfField(cxGrid1DBTableView1.at(1).fieldName);
    if (firstData >= 0 && cxGrid1->columnWidth(firstData) < kFirstDataMinimumWidth)
        cxGrid1->setColumnWidth(firstData, kFirstDataMinimumWidth);
}

void TF_PesquisaGlobal5Report::collectResults(QStringList &list)
{
    const TParametrosPesquisa &p = parametrosPesquisa;
    // Field indexes start at 0, so ResultField 1 reads index 0 here. In multiple mode SEL takes
    // index 0 and ResultField 1 reads index 1.
    if (!multipleSelection()) {
        list << listText(Query->field(p.ResultField - 1));
        return;
    }
    // ResultField counts the columns after SEL.
    const korax::db::Field &value = Query->field(p.ResultField);
    // A lone row is returned whether or not it is marked.
    if (Query->recordCount() == 1) {
        Query->first();
        list << listText(value);
        return;
    }
    const korax::db::Field &sel =
        Query->fieldByName(cxGrid1DBTableView1.at(kSelectionPosition).fieldName);
    // With no row marked the list stays empty, which the caller can tell from the null of a
    // cancel.
    for (Query->first(); !Query->eof(); Query->next()) {
        if (isMarked(sel.value()))
            list << listText(value);
    }
}

void TF_PesquisaGlobal5Report::FormShow()
{
    setActiveControl(Word_Search);
    Word_Search->selectAll();
    // Set quietly: only a click runs a search.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    performClick(B_Localiza);
}

bool TF_PesquisaGlobal5Report::closeQuery()
{
    return FormCloseQuery();
}

bool TF_PesquisaGlobal5Report::FormCloseQuery()
{
    // After an OK the parameters stay, as Open reads them once the window has closed.
    if (modalResult() != korax::ui::mrOk)
        LimparParametros();
    return true;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // isHidden reads the panel's own flag, so the answer does not depend on the window being on
    // screen already.
    const bool filtersActive = !pnlAtivo->isHidden();
    if (filtersActive && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        korax::ui::messageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                              korax::ui::MessageDialogType::Information, korax::ui::MessageButtons::Ok);
        return;
    }
    // Puts the bare statement back, so the filter line added by the previous search is gone before
    // a new one is built.
    MontarSqlBase();
    const korax::ui::ScopedCursor cursor(korax::ui::CursorKind::DatabaseWait);
    QStringList lines = conditionedStatement();
    // After the ORDER BY marker comment the line still continues the condition.
    if (filtersActive) {
        const QString &name = parametrosPesquisa.nomeCampoAtivo;
        // The active box alone gives = 1, the inactive box alone gives = 0, and both together
        // leave the flag unrestricted.
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines << QStringLiteral(" AND ") + name + QStringLiteral(" = 1 ");
        else if (!chkAtivos->isChecked() && chkInativos->isChecked())
            lines << QStringLiteral(" AND ") + name + QStringLiteral(" = 0 ");
        else
            lines << QString();
    }
    {
        // The bound controls are held still while the statement is swapped, and released at the
        // end of this block, before acceptSingleRow runs.
        const korax::db::ControlsDisabled quiet(*Query);
        Query->setSql(lines);
        Query->open();
    }
    acceptSingleRow();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::gridDoubleClick()
{
    cxGrid1DBTableView1DblClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Query->isActive() && !Query->isEmpty()) {
        // In multiple mode the clicked row is marked first, so it joins the rows marked earlier;
        // in single mode the current row is itself the result.
        if (multipleSelection()) {
            Query->edit();
            Query->fieldByName(cxGrid1DBTableView1.at(kSelectionPosition).fieldName).setValue(1);
            Query->post();
        }
    }
    performClick(B_OK);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    markRows([](bool) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    markRows([](bool) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    markRows([](bool marked) { return !marked; });
}

void TF_PesquisaGlobal5Report::markRows(const std::function<bool(bool marked)> &mark)
{
    if (!Query->isActive() || Query->isEmpty() || !multipleSelection())
        return;
    korax::db::Field &sel = Query->fieldByName(cxGrid1DBTableView1.at(kSelectionPosition).fieldName);
    // Kept because the loop below leaves the query at its end; afterwards the query steps from the
    // first row until recNo reaches this number again.
    const int remembered = Query->recNo();
    {
        // The grid shows the rows in the query's order; it hears of the marks
        // once, when they are all in the client cache.
        const QSignalBlocker quiet(Query);
        for (Query->first(); !Query->eof(); Query->next()) {
            Query->edit();
            sel.setValue(mark(isMarked(sel.value())) ? 1 : 0);
            Query->post();
        }
        Query->first();
        while (Query->recNo() < remembered && !Query->eof())
            Query->next();
    }
    cxGrid1->dataModel()->reload();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, bool selected,
                                                                   korax::ui::RowColors &colors) const
{
    // The selection colours win, so a selected inactive row is white on dark blue, not red.
    if (selected) {
        colors.text = Qt::white;
        colors.background = QColor(0x0A, 0x24, 0x6A);
        return;
    }
    // The flag column is hidden but its text is still read from the grid. With the filter panel
    // showing, a row whose flag is not 1, or whose flag column is not found, is drawn in red.
    const int activeColumn = cxGrid1->columnOfField(cxGrid1DBTableView1.at(kActivePosition).fieldName);
    const bool active = pnlAtivo->isHidden()
                        || (activeColumn >= 0 && cxGrid1->cellText(row, activeColumn) == QLatin1String("1"));
    colors.text = active ? QColor(Qt::black) : QColor(Qt::red);
}
