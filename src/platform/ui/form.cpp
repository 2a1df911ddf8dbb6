/*
 * Gives a dialog its own modal results, key routing and focus tracking on top of QDialog. An
 * application-wide filter catches key presses and runs them through a chain of handlers before the
 * focused control sees them. Focus changes end in moveActiveControl(), which compares the old and
 * new container chains to choose the exit and enter handlers to call. Both setModalResult() and
 * closeEvent() ask askCloseQuery() first, and m_modalResult carries the outcome back to
 * showModal(). Handlers may destroy controls, so widgets are held through QPointer and tested
 * again after a call.
 */
#include "form.h"

#include "accessiblenames.h"
#include "contextmenu.h"
#include "controlevents.h"
#include "controlstyle.h"
#include "guard.h"
#include "typedcharacter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace korax::ui {

namespace {

// The control and its containers up to (not including) the window, innermost first.
std::vector<QPointer<QWidget>> containerChain(QWidget *control, const QWidget *window)
{
    std::vector<QPointer<QWidget>> chain;
    for (QWidget *w = control; w && w != window; w = w->parentWidget())
        chain.emplace_back(w);
    return chain;
}

bool contains(const std::vector<QPointer<QWidget>> &chain, const QWidget *w)
{
    return std::any_of(chain.begin(), chain.end(),
                       [w](const QPointer<QWidget> &p) { return p.data() == w; });
}

} // namespace

Form::Form(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setFont(windowFont());
    // The filter sits on the application and so sees events of other windows too; eventFilter()
    // has to pick out this window's own.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &Form::onFocusChanged);
}

Form::~Form()
{
    // QDialog's destructor hides the window, and hiding moves the focus: by then this part
    // of the object is gone, so it must hear no more focus changes.
    disconnect(qApp, &QApplication::focusChanged, this, &Form::onFocusChanged);
    qApp->removeEventFilter(this);
}

ModalResult Form::showModal()
{
    if (isVisible())
        throw std::logic_error("Cannot make a visible window modal");
    // Cleared so that a result left from an earlier run is not taken for this one's.
    m_modalResult = mrNone;
    int code = QDialog::Rejected;
    {
        const QScopedValueRollback depth(m_modalDepth, m_modalDepth + 1);
        code = exec();
    }
    // The loop can end with no result stored, for instance through a direct accept() or reject();
    // the dialog code then decides.
    if (m_modalResult == mrNone)
        m_modalResult = code == QDialog::Accepted ? mrOk : mrCancel;
    return m_modalResult;
}

void Form::setModalResult(ModalResult result)
{
    m_modalResult = result;
    // Outside a modal run the result is only stored, and mrNone closes nothing.
    if (result == mrNone || m_modalDepth == 0 || !isVisible())
        return;
    // While the window is being shown the modal loop has not started yet: the
    // loop ends as soon as it runs (a list that accepts its only row at show).
    if (m_inShowEvent) {
        // Fires once the loop is running. If another result has been stored meanwhile, this
        // request is dropped.
        QTimer::singleShot(0, this, [this, result] {
            if (m_modalResult == result)
                setModalResult(result);
        });
        return;
    }
    // A refused close goes back to mrNone, so the loop keeps running and a later close without a
    // result still becomes mrCancel.
    if (!askCloseQuery()) {
        m_modalResult = mrNone;
        return;
    }
    QDialog::done(result);
}

void Form::release()
{
    deleteLater();
}

void Form::processMessages()
{
    QCoreApplication::processEvents();
}

void Form::setActiveControl(QWidget *control)
{
    if (!control) {
        // Clearing the focus reports a null new widget, which onFocusChanged() ignores, so the
        // exit handlers are started from here.
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
        moveActiveControl(nullptr);
        return;
    }
    if (control->window() != this)
        throw std::invalid_argument("The control belongs to another window");
    // Controls of a window not yet shown are not visible either, so the check applies only once
    // the window is on screen.
    if (isVisible() && (!control->isVisible() || !control->isEnabled()))
        throw std::runtime_error("Cannot focus a disabled or invisible window");
    control->setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus signal; record the move ourselves.
    moveActiveControl(control);
}

void Form::selectNext(bool forward)
{
    focusNextPrevChild(forward);
    moveActiveControl(focusWidget());
}

void Form::setFixedBorder(bool fixed)
{
    if (fixed) {
        setFixedSize(size());
    } else {
        // setFixedSize() set both limits, so both have to be lifted.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::formKeyDown(int &, Qt::KeyboardModifiers) {}

void Form::formKeyPress(QChar &) {}

void Form::formShow() {}

bool Form::closeQuery()
{
    return true;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    if (receiver->window() != this)
        return false;
    // Only the first delivery: a key the control ignores travels up to its
    // parents as the same event.
    QWidget *target = focusWidget() ? focusWidget() : this;
    if (receiver != target)
        return false;
    return dispatchKey(target, static_cast<QKeyEvent *>(event));
}

bool Form::dispatchKey(QWidget *target, QKeyEvent *event)
{
    // Set by reference inside the chain; true stops the event before the control receives it.
    bool consumed = false;
    if (!runGuarded(target, [&] { runKeyChain(target, event, consumed); }))
        return true; // a failed handler spends the key
    return consumed;
}

void Form::runKeyChain(QWidget *targetWidget, QKeyEvent *event, bool &consumed)
{
    // Becomes null if a handler destroys the control. The key then counts as consumed, since
    // nothing is left to receive it.
    QPointer<QWidget> target = targetWidget;
    for (QWidget *w = target; w; w = w == this ? nullptr : w->parentWidget()) {
        ContextMenu *menu = ContextMenu::of(w);
        if (menu && menu->tryShortcut(*event)) {
            consumed = true;
            return;
        }
    }
    // A local copy that both key-down handlers take by reference: if formKeyDown() sets it to 0,
    // neither the control's handler nor the key-press stage runs.
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    if (m_keyPreview) {
        formKeyDown(key, shift);
        if (key == 0 || !target) {
            consumed = true;
            return;
        }
    }
    ControlEvents *events = target != this ? ControlEvents::of(target) : nullptr;
    if (events && events->keyDown) {
        // Called through a copy, so the handler stays alive even if it replaces itself or destroys
        // the control it belongs to.
        const ControlEvents::KeyDown handler = events->keyDown;
        handler(target, key, shift);
        if (key == 0 || !target) {
            consumed = true;
            return;
        }
    }
    QChar ch = typedCharacter(*event);
    if (ch.isNull())
        return;
    if (m_keyPreview) {
        formKeyPress(ch);
        if (ch.isNull() || !target) {
            consumed = true;
            return;
        }
    }
    // Looked up again, because the handlers run since the first lookup may have changed the
    // control's bindings.
    events = target != this ? ControlEvents::of(target) : nullptr;
    if (events && events->keyPress) {
        const ControlEvents::KeyPress handler = events->keyPress;
        handler(target, ch);
        if (ch.isNull() || !target)
            consumed = true;
    }
}

void Form::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus leaving for another window (a modal dialog, a menu, another
    // application) is no exit; coming back to the same control is no enter.
    if (!now || now->window() != this)
        return;
    runGuarded(now, [&] { moveActiveControl(now); });
}

void Form::moveActiveControl(QWidget *now)
{
    // Focus on the window itself counts as no active control.
    if (now == this)
        now = nullptr;
    if (now == m_activeControl)
        return;
    const auto oldChain = containerChain(m_activeControl, this);
    const auto newChain = containerChain(now, this);
    // Stored before any handler runs, so a handler that moves the focus again starts from the new
    // control, and a repeated report of the same control returns above.
    m_activeControl = now;
    // Exits run from the inside out, enters from the outside in. Going from edit A in panel P to
    // edit B in panel Q calls exit A, exit P, enter Q, enter B. If both edits are in P, P is in
    // both chains and gets neither call.
    for (const QPointer<QWidget> &w : oldChain) {
        if (!w || contains(newChain, w))
            continue;
        if (ControlEvents *events = ControlEvents::of(w); events && events->exit) {
            const ControlEvents::Notify handler = events->exit;
            handler(w);
        }
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        QWidget *w = *it;
        if (!w || contains(oldChain, w))
            continue;
        if (ControlEvents *events = ControlEvents::of(w); events && events->enter) {
            const ControlEvents::Notify handler = events->enter;
            handler(w);
        }
    }
}

bool Form::askCloseQuery()
{
    // Stays false when closeQuery() throws, so a failed check keeps the window open.
    bool canClose = false;
    runGuarded(this, [&] { canClose = closeQuery(); });
    return canClose;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Not QDialog's: it closes on Esc and presses a default button on Enter.
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!askCloseQuery()) {
        event->ignore();
        return;
    }
    if (m_modalDepth > 0 && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    QDialog::closeEvent(event);
}

void Form::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // they must neither move the window again nor repeat formShow().
    if (m_position == Position::ScreenCenter && !event->spontaneous()) {
        if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        nameControlsForScreenReaders(this);
        m_inShowEvent = true;
        runGuarded(this, [this] { formShow(); });
        m_inShowEvent = false;
    }
}

void Form::setVisible(bool visible)
{
    // Done before the base call, which would otherwise choose an auto-default button as the one
    // Enter presses. Repeating it at each show covers buttons added since.
    if (visible)
        turnOffAutoDefault(this);
    QDialog::setVisible(visible);
}

void Form::turnOffAutoDefault(QWidget *root)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

} // namespace korax::ui
