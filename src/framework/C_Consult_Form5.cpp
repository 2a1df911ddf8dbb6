/*
 * Extends the base form with a row of tool buttons and lets a click on a grid's column title sort
 * that grid. Sorting edits the text of the grid's query: the part from the last ORDER BY marker on
 * is replaced by the clicked column, and the query is opened again. A grid takes part only after
 * bindTitleClick has been called for it.
 */
#include "C_Consult_Form5.h"

#include "ui_C_Consult_Form5.h"

#include "clickbinding.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "guard.h"
#include "scopedcursor.h"

#include <korax/db/query.h>

#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include <stdexcept>

namespace {

const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Doubles inner quotes so that the name stays one SQL identifier: a"b becomes "a""b".
QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent)
    : TF_Single_Form5(parent), m_ui(std::make_unique<Ui::TF_Consult_Form5>())
{
    // Only a temporary parent: the controls must be in the tool bar before it is destroyed at the
    // end of the constructor, or they go with it.
    QWidget parts;
    m_ui->setupUi(&parts);
    ToolButton1 = m_ui->ToolButton1;
    B_Localiza = m_ui->B_Localiza;
    b_detalhe = m_ui->b_detalhe;
    b_imprime = m_ui->b_imprime;
    b_grafico = m_ui->b_grafico;

    // Left to right after B_Sair.
    int position = toolBarPosition(B_Sair);
    for (QWidget *control : {static_cast<QWidget *>(ToolButton1), static_cast<QWidget *>(B_Localiza),
                             static_cast<QWidget *>(b_detalhe), static_cast<QWidget *>(b_imprime),
                             static_cast<QWidget *>(b_grafico)})
        insertToolBarControl(++position, control);
    korax::ui::applyControlStyles(ToolBar1);
    b_grafico->hide();
    // B_Localiza keeps its hint without showing it.
    B_Localiza->setProperty("hint", B_Localiza->toolTip());
    B_Localiza->setToolTip(QString());

    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    B_Sair->setToolTip(tr("Fechar a janela"));

    korax::ui::bindClick(B_Localiza, [this](QObject *sender) { B_LocalizaClick(sender); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    // Made on first use and reused after that. The printer is created first because the dialog
    // works on it.
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    // Commits the focused control's pending edit and runs its exit handler.
    setActiveControl(nullptr);
}

void TF_Consult_Form5::bindTitleClick(korax::ui::DataGrid *grid)
{
    connect(grid, &korax::ui::DataGrid::titleClicked, this,
            korax::ui::guarded([this](const korax::ui::DataGridColumn &column) { CliqueTitulo(column); },
                               this));
}

void TF_Consult_Form5::CliqueTitulo(const korax::ui::DataGridColumn &Column)
{
    const korax::ui::ScopedCursor hourglass(korax::ui::CursorKind::Hourglass);
    korax::ui::DataGrid *grid = Column.grid();
    // Null when there is no grid, no dataset or a dataset of another class; all end in the
    // exception below.
    auto *query = qobject_cast<korax::db::Query *>(grid ? grid->dataSet() : nullptr);
    if (!query)
        throw std::runtime_error("The grid's dataset is not an SQL query");

    QStringList sql = query->sql();
    // The last marker line; one on the first line does not count.
    int marker = 0;
    for (int i = 0; i < sql.size(); ++i) {
        if (sql.at(i).contains(kOrderByMarker))
            marker = i;
    }
    if (marker > 0)
        sql.erase(sql.begin() + marker, sql.end());
    else
        sql.append(kWhereMarker);
    sql.append(kOrderByMarker);
    sql.append(QStringLiteral("ORDER BY ") + quotedName(Column.fieldName()));
    query->setSql(sql); // closes the query
    query->open();
}
