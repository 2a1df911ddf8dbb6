#pragma once

#include "memberhandler.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;

namespace korax::ui {

using ClickHandler = std::function<void(QObject *sender)>;

// Binds the click of a button or the trigger of a menu item to one handler,
// run guarded with the control as sender. Binding again replaces the handler
// (a derived window rebinds an inherited one); an empty handler unbinds.
void bindClick(QAbstractButton *button, ClickHandler handler);
void bindClick(QAction *item, ClickHandler handler);

template<typename T, typename Method>
void bindClick(QAbstractButton *button, T *object, Method method)
{
    bindClick(button, ClickHandler(memberHandler(object, method)));
}
template<typename T, typename Method>
void bindClick(QAction *item, T *object, Method method)
{
    bindClick(item, ClickHandler(memberHandler(object, method)));
}

// The handler bound now (empty when none), e.g. to save and chain it.
ClickHandler clickHandler(const QObject *control);

// Runs the bound handler with the control as sender, enabled or not. Not
// guarded: the caller is a handler already, so an abort ends its whole chain.
void performClick(QObject *control);

} // namespace korax::ui
