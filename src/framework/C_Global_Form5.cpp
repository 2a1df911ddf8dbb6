#include "C_Global_Form5.h"

#include "ui_C_Global_Form5.h"

#include "controlstyle.h"

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : korax::ui::Form(parent), m_ui(std::make_unique<Ui::TF_Global_Form5>())
{
    m_ui->setupUi(this);
    Panel_ToolBar = m_ui->Panel_ToolBar;
    Panel_TopToolBar = m_ui->Panel_TopToolBar;
    ToolBar1 = m_ui->ToolBar1;
    Panel_Separator_1 = m_ui->Panel_Separator_1;
    Bevel_Panel = m_ui->Bevel_Panel;

    korax::ui::applyControlStyles(this);
    setPosition(Position::ScreenCenter);
    // Button-face window, white "MS Sans Serif" 8 pt text, fixed border.
    setFont(korax::ui::windowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    resize(398, 210);
    setFixedBorder(true);
}

TF_Global_Form5::~TF_Global_Form5() = default;

QVBoxLayout *TF_Global_Form5::clientLayout() const
{
    return m_ui->FormLayout;
}

void TF_Global_Form5::insertToolBarControl(int position, QWidget *control)
{
    // The trailing spacer stays last.
    const int last = m_ui->ToolBar1Layout->count() - 1;
    m_ui->ToolBar1Layout->insertWidget(qBound(0, position, last), control);
}

int TF_Global_Form5::toolBarPosition(QWidget *control) const
{
    return m_ui->ToolBar1Layout->indexOf(control);
}
