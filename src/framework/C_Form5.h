#pragma once

#include "C_Global_Form5.h"

#include <memory>

class QToolButton;

namespace korax::ui {
class ContextMenu;
}

namespace Ui {
class TF_Single_Form5;
}

// The single-record base: a close button, Esc to close through it, Enter as
// Tab, and the creation, show and destroy hooks. Handlers are virtual: a
// descendant that redefines one replaces it for every binding.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    // Builds a window and runs its creation hook once it is complete.
    template<typename Window, typename... Args>
    static Window *create(Args &&...args)
    {
        auto *window = new Window(std::forward<Args>(args)...);
        window->finishCreate();
        return window;
    }
    // Runs FormCreate once; a window that nobody finished runs it before its first show.
    void finishCreate();

    QToolButton *B_Sair;
    korax::ui::ContextMenu *PopupMenu3;
    QAction *Sair1;

    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_SairClick(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

protected:
    void formKeyPress(QChar &key) override;
    void formShow() override;
    bool event(QEvent *event) override;

private:
    std::unique_ptr<Ui::TF_Single_Form5> m_ui;
    bool m_created = false;
    bool m_destroyed = false;
};
