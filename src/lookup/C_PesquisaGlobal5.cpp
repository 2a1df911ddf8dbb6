/*
 * Lists the rows of a caller's statement and gives back one column of the row the user accepts.
 * Open passes the request to the base class, and this window adds its search button, a hidden
 * ROWID column and the starting focus. A click on the button narrows the list and then accepts a
 * lone remaining row, while edits of the search text switch the button on or off.
 */
#include "C_PesquisaGlobal5.h"

#include "ui_C_PesquisaGlobal5.h"

#include "clickbinding.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "guard.h"
#include "scopedcursor.h"

#include <korax/db/query.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : WordSearchForm(parent), m_ui(std::make_unique<Ui::TF_PesquisaGlobal5>())
{
    m_ui->setupUi(this);
    korax::ui::applyControlStyles(this);
    resize(540, 438);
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
    ComboBox1 = m_ui->ComboBox1;
    ComboBox2 = m_ui->ComboBox2;
    Word_Search = m_ui->Word_Search;
    RadioMaiuscula = m_ui->RadioMaiuscula;
    RadioMinuscula = m_ui->RadioMinuscula;
    RadioIdentico = m_ui->RadioIdentico;
    DBGrid1 = m_ui->DBGrid1;
    for (QRadioButton *radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        radio->setFont(caseButtonFont());

    // The design hands over the button and the search box, so the widget pointers above must be
    // set before it is filled.
    Design design;
    design.searchButton = B_Localiza;
    design.searchItemCaption = QStringLiteral("&Localizar");
    design.enterItemCaption = QStringLiteral("Localizar");
    design.enterItemOwner = Word_Search;
    design.listsRowId = false;
    design.ordersAtOpen = true;
    setUpWordSearch(design);

    korax::ui::bindClick(B_Localiza, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    connect(Word_Search, &QLineEdit::textChanged, this,
            korax::ui::guarded([this] { Word_SearchChange(); }, Word_Search));
    // ROWID is hidden from the after-open hook because the field names are known only once the
    // query is open.
    Query->setAfterOpen([this](korax::db::DataSet &dataSet) { QueryAfterOpen(dataSet); });
    Word_Search->setFocus();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, qint32 ResultField, qint32 DefaultField,
                                  qint32 DefaultOperator, pgStyle Style,
                                  const QString &OrderField)
{
    return openList(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    // Declared first so that the wait cursor covers both steps and is put back at the end of the
    // scope, even after an exception.
    korax::ui::ScopedCursor cursor(korax::ui::CursorKind::DatabaseWait);
    searchList();
    acceptSingleRow();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::QueryAfterOpen(korax::db::DataSet &DataSet)
{
    for (const QString &name : DataSet.fieldNames()) {
        // Compared in upper case, so rowid matches too. The column is hidden, not removed, and
        // keeps its place in the field count.
        if (name.toUpper() == QLatin1String("ROWID"))
            DBGrid1->setFieldHidden(name, true);
    }
}

void TF_PesquisaGlobal5::FormShow()
{
    if (style() == pgWordSearch) {
        setActiveControl(Word_Search);
        // With the text selected, the first key typed replaces it.
        Word_Search->selectAll();
    } else {
        setActiveControl(DBGrid1);
    }
}
