#include "clickbinding.h"

#include "guard.h"

#include <QAbstractButton>
#include <QAction>

namespace korax::ui {

namespace {

// Lives as a child of the control, so the binding goes with it.
class ClickBinding : public QObject
{
public:
    using QObject::QObject;
    ClickHandler handler;
};

ClickBinding *findBinding(const QObject *control)
{
    if (!control)
        return nullptr;
    for (QObject *child : control->children()) {
        if (auto *binding = dynamic_cast<ClickBinding *>(child))
            return binding;
    }
    return nullptr;
}

void runBinding(ClickBinding *binding, QObject *sender)
{
    // A copy: the handler may rebind its own control while it runs.
    const ClickHandler handler = binding->handler;
    if (handler)
        handler(sender);
}

template<typename Control, typename Signal>
ClickBinding *ensureBinding(Control *control, Signal signal)
{
    if (ClickBinding *binding = findBinding(control))
        return binding;
    auto *binding = new ClickBinding(control);
    QObject::connect(control, signal, binding, [binding, control] {
        runGuarded(control, [&] { runBinding(binding, control); });
    });
    return binding;
}

} // namespace

void bindClick(QAbstractButton *button, ClickHandler handler)
{
    ensureBinding(button, &QAbstractButton::clicked)->handler = std::move(handler);
}

void bindClick(QAction *item, ClickHandler handler)
{
    ensureBinding(item, &QAction::triggered)->handler = std::move(handler);
}

ClickHandler clickHandler(const QObject *control)
{
    const ClickBinding *binding = findBinding(control);
    return binding ? binding->handler : ClickHandler();
}

void performClick(QObject *control)
{
    if (ClickBinding *binding = findBinding(control))
        runBinding(binding, control);
}

} // namespace korax::ui
