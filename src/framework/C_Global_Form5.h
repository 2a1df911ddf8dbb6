#pragma once

#include "form.h"

#include <memory>

class QFrame;
class QVBoxLayout;

namespace Ui {
class TF_Global_Form5;
}

// The tool-bar frame every data window starts from: a white tool bar along
// the top and the client area below it.
class TF_Global_Form5 : public korax::ui::Form
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QFrame *ToolBar1;
    QFrame *Panel_Separator_1;
    QFrame *Bevel_Panel;

    // The window's layout: the tool bar, then what descendants add below it.
    QVBoxLayout *clientLayout() const;
    // Puts a control into ToolBar1 at a position counted from the left.
    void insertToolBarControl(int position, QWidget *control);
    // Position of a tool-bar control, or -1.
    int toolBarPosition(QWidget *control) const;

private:
    std::unique_ptr<Ui::TF_Global_Form5> m_ui;
};
