#pragma once

#include "memberhandler.h"

#include <QObject>

#include <functional>

class QWidget;

namespace korax::ui {

// The handlers a window binds to one of its controls. Key handlers consume a
// key by setting it to 0. A Form runs them (see Form for the order).
class ControlEvents : public QObject
{
public:
    using Notify = std::function<void(QObject *sender)>;
    using KeyDown = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;
    using KeyPress = std::function<void(QObject *sender, QChar &key)>;

    // The control's handlers; null when it has none and create is false.
    static ControlEvents *of(QWidget *control, bool create = false);

    Notify enter;
    Notify exit;
    KeyDown keyDown;
    KeyPress keyPress;

private:
    using QObject::QObject;
};

// Exit: the focus moved to another control of the same window, or the window's
// active control was set to none; never a window losing activation.
void onExit(QWidget *control, ControlEvents::Notify handler);
void onEnter(QWidget *control, ControlEvents::Notify handler);
void onKeyDown(QWidget *control, ControlEvents::KeyDown handler);
void onKeyPress(QWidget *control, ControlEvents::KeyPress handler);

template<typename T, typename Method>
void onExit(QWidget *control, T *object, Method method)
{
    onExit(control, ControlEvents::Notify(memberHandler(object, method)));
}
template<typename T, typename Method>
void onEnter(QWidget *control, T *object, Method method)
{
    onEnter(control, ControlEvents::Notify(memberHandler(object, method)));
}
template<typename T, typename Method>
void onKeyDown(QWidget *control, T *object, Method method)
{
    onKeyDown(control, ControlEvents::KeyDown(memberHandler(object, method)));
}
template<typename T, typename Method>
void onKeyPress(QWidget *control, T *object, Method method)
{
    onKeyPress(control, ControlEvents::KeyPress(memberHandler(object, method)));
}

} // namespace korax::ui
