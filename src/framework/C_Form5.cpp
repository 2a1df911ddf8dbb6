#include "C_Form5.h"

#include "ui_C_Form5.h"

#include "clickbinding.h"
#include "contextmenu.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "guard.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent), m_ui(std::make_unique<Ui::TF_Single_Form5>())
{
    // The parts come from their own description and move into the inherited tool bar.
    QWidget parts;
    m_ui->setupUi(&parts);
    B_Sair = m_ui->B_Sair;
    insertToolBarControl(0, B_Sair);
    korax::ui::applyControlStyles(B_Sair);

    // Sizeable, with the system menu and the minimise box; black text.
    setFixedBorder(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setKeyPreview(true);

    PopupMenu3 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu3"), this);
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), tr("&Sair"), QKeySequence(Qt::Key_Escape));
    PopupMenu3->attachTo(this);

    // Bound through the virtual handlers, so a redefinition takes every binding.
    korax::ui::bindClick(B_Sair, [this](QObject *sender) { B_SairClick(sender); });
    korax::ui::bindClick(Sair1, [this](QObject *sender) { Sair1Click(sender); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::finishCreate()
{
    if (m_created)
        return;
    m_created = true;
    FormCreate(this);
}

void TF_Single_Form5::FormCreate(QObject *)
{
    korax::ui::Form::processMessages();
}

void TF_Single_Form5::FormShow(QObject *) {}

void TF_Single_Form5::FormDestroy(QObject *) {}

void TF_Single_Form5::formShow()
{
    if (!m_created) {
        m_created = true;
        FormCreate(this);
    }
    FormShow(this);
}

bool TF_Single_Form5::event(QEvent *event)
{
    // A released window is whole until its deferred delete: the destroy hook
    // of every class level runs here.
    if (event->type() == QEvent::DeferredDelete && !m_destroyed) {
        m_destroyed = true;
        korax::ui::runGuarded(this, [this] { FormDestroy(this); });
    }
    return TF_Global_Form5::event(event);
}

void TF_Single_Form5::formKeyPress(QChar &key)
{
    FormKeyPress(this, key);
}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != QLatin1Char('\r'))
        return;
    QWidget *active = activeControl();
    if (auto *grid = qobject_cast<korax::ui::DataGrid *>(active)) {
        // Next column, wrapping; the key goes on to the grid.
        const int next = korax::ui::nextShownColumn(*grid, grid->selectedIndex());
        if (next >= 0)
            grid->setSelectedIndex(next);
        return;
    }
    if (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active))
        return; // a memo takes Enter as a new line
    Key = QChar();
    selectNext();
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    korax::ui::performClick(B_Sair);
}
