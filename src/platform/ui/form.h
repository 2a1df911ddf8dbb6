#pragma once

#include "modalresult.h"

#include <QDialog>
#include <QPointer>

class QKeyEvent;

namespace korax::ui {

// Base of the module's windows. A derived window builds its controls from its
// Designer .ui (object names are the control names) and binds handlers with
// bindClick / onExit / onKeyDown... Esc and Enter do only what a window binds.
//
// A key pressed in the window goes, until something consumes it, to: the
// context-menu shortcuts of the focused control and its parents (nearest
// first), formKeyDown (with key preview), the control's key-down handler,
// formKeyPress (with key preview, for keys that type a character), the
// control's key-press handler, and then the control itself.
class Form : public QDialog
{
    Q_OBJECT

public:
    enum class Position { Designed, ScreenCenter };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Runs a nested loop until the window closes; closing it counts as mrCancel.
    ModalResult showModal();
    ModalResult modalResult() const { return m_modalResult; }
    // During showModal a result other than mrNone closes the window, when
    // closeQuery allows.
    void setModalResult(ModalResult result);

    // Destroyed once the current event has been handled.
    void release();
    // Handles the pending events once.
    static void processMessages();

    // The control that has (or, while another window is active, will get back)
    // the focus. Null: none.
    QWidget *activeControl() const { return m_activeControl; }
    // Moves the focus; the control that loses it runs its exit handler now, and
    // an exception from that handler reaches the caller. Null takes the focus
    // away from every control.
    void setActiveControl(QWidget *control);
    // Focus to the next control in tab order, as Tab does.
    void selectNext(bool forward = true);

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    void setPosition(Position position) { m_position = position; }
    // Fixed single border: the client area keeps its designed size.
    void setFixedBorder(bool fixed);

protected:
    // Key preview; set key to 0 to consume it.
    virtual void formKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void formKeyPress(QChar &key);
    // Show hook, run guarded after the window is positioned.
    virtual void formShow();
    // Asked before the window closes; false keeps it open.
    virtual bool closeQuery();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    void setVisible(bool visible) override;

private:
    bool dispatchKey(QWidget *target, QKeyEvent *event);
    void runKeyChain(QWidget *target, QKeyEvent *event, bool &consumed);
    void onFocusChanged(QWidget *old, QWidget *now);
    // Records the new active control and runs exit and enter handlers.
    void moveActiveControl(QWidget *now);
    bool askCloseQuery();
    void turnOffAutoDefault(QWidget *root);

    QPointer<QWidget> m_activeControl;
    ModalResult m_modalResult = mrNone;
    int m_modalDepth = 0;
    bool m_inShowEvent = false;
    bool m_keyPreview = false;
    Position m_position = Position::Designed;
};

} // namespace korax::ui
