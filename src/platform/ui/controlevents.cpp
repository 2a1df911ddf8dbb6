#include "controlevents.h"

#include <QWidget>

namespace korax::ui {

ControlEvents *ControlEvents::of(QWidget *control, bool create)
{
    if (!control)
        return nullptr;
    for (QObject *child : control->children()) {
        if (auto *events = dynamic_cast<ControlEvents *>(child))
            return events;
    }
    return create ? new ControlEvents(control) : nullptr;
}

void onExit(QWidget *control, ControlEvents::Notify handler)
{
    ControlEvents::of(control, true)->exit = std::move(handler);
}

void onEnter(QWidget *control, ControlEvents::Notify handler)
{
    ControlEvents::of(control, true)->enter = std::move(handler);
}

void onKeyDown(QWidget *control, ControlEvents::KeyDown handler)
{
    ControlEvents::of(control, true)->keyDown = std::move(handler);
}

void onKeyPress(QWidget *control, ControlEvents::KeyPress handler)
{
    ControlEvents::of(control, true)->keyPress = std::move(handler);
}

} // namespace korax::ui
