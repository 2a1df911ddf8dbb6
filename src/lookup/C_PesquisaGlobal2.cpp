/*
 * Builds a wider lookup window on top of WordSearchForm, which does the listing and searching. The
 * constructor publishes the generated widgets through the inherited and own members, describes
 * this window's variant in a Design and passes it to setUpWordSearch. Open and the search button
 * then forward to the base class's openList and searchList, while this class adds the wait cursor,
 * Return in the grid and the initial focus.
 */
#include "C_PesquisaGlobal2.h"

#include "ui_C_PesquisaGlobal2.h"

#include "magnifierimage.h"

#include "clickbinding.h"
#include "controlevents.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "scopedcursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : WordSearchForm(parent), m_ui(std::make_unique<Ui::TF_PesquisaGlobal2>())
{
    m_ui->setupUi(this);
    m_ui->B_Pesquisa->setIcon(korax::lookup::magnifierIcon());
    korax::ui::applyControlStyles(this);
    // The caption sits beside the glass: the button is only 21 px high.
    m_ui->B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    resize(705, 440);
    setPosition(Position::ScreenCenter);

    // These assignments must precede the Design below, which takes B_Pesquisa and Panel1 from
    // them.
    Panel_ToolBar = m_ui->Panel_ToolBar;
    Panel_TopToolBar = m_ui->Panel_TopToolBar;
    Bevel_Panel = m_ui->Bevel_Panel;
    ToolBar1 = m_ui->ToolBar1;
    ToolButton1 = m_ui->ToolButton1;
    B_OK = m_ui->B_OK;
    B_Cancela = m_ui->B_Cancela;
    B_Pesquisa = m_ui->B_Pesquisa;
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
    QFont operatorFont = ComboBox2->font();
    operatorFont.setBold(true);
    ComboBox2->setFont(operatorFont);

    Design design;
    design.searchButton = B_Pesquisa;
    design.searchItemCaption = QStringLiteral("&Pesquisar");
    design.enterItemCaption = QStringLiteral("&Localizar");
    // Enter anywhere in the search panel searches.
    design.enterItemOwner = Panel1;
    design.listsRowId = true;
    design.ordersAtOpen = false;
    // Called once the whole Design is filled in, since later changes to this local would come too
    // late for the call.
    setUpWordSearch(design);

    korax::ui::bindClick(B_Pesquisa, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    korax::ui::onKeyDown(DBGrid1, this, &TF_PesquisaGlobal2::DBGrid1KeyDown);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, qint32 ResultField, qint32 DefaultField,
                                  qint32 DefaultOperator, pgStyle Style)
{
    return openList(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    // The wait cursor lasts as long as this object, so it is also put back when searchList throws.
    korax::ui::ScopedCursor cursor(korax::ui::CursorKind::DatabaseWait);
    searchList();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(int &key, Qt::KeyboardModifiers)
{
    // Qt reports the main Return key and the keypad's Enter as different keys; both accept the
    // row.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // key is a reference, so zeroing it tells the caller that the key has been used up.
    key = 0;
    korax::ui::performClick(B_OK);
}

void TF_PesquisaGlobal2::FormShow()
{
    // The focus moves to the search field when it can take it; a hidden or disabled field leaves
    // the focus where it was.
    if (Word_Search->isVisible() && Word_Search->isEnabled())
        setActiveControl(Word_Search);
}
