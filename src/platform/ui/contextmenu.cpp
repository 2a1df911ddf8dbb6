#include "contextmenu.h"

#include "clickbinding.h"

#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace korax::ui {

namespace {

// Child of the owner: which menu it shows, and the connection that shows it.
class ContextMenuLink : public QObject
{
public:
    using QObject::QObject;
    QPointer<ContextMenu> menu;
    QMetaObject::Connection popup;
};

ContextMenuLink *findLink(const QWidget *owner)
{
    if (!owner)
        return nullptr;
    for (QObject *child : owner->children()) {
        if (auto *link = dynamic_cast<ContextMenuLink *>(child))
            return link;
    }
    return nullptr;
}

// Enter on the keypad is the same key as Return to the user.
QKeyCombination normalised(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    return QKeyCombination(modifiers & ~Qt::KeypadModifier, key);
}

} // namespace

ContextMenu::ContextMenu(const QString &name, QWidget *parent)
    : QMenu(parent)
{
    setObjectName(name);
}

QAction *ContextMenu::addItem(const QString &name, const QString &caption,
                              const QKeySequence &shortcut)
{
    QAction *action = addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Shown in the menu only; the owner's Form dispatches the key itself.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

QAction *ContextMenu::addSeparatorItem(const QString &name)
{
    QAction *action = addSeparator();
    action->setObjectName(name);
    return action;
}

QAction *ContextMenu::item(const QString &name) const
{
    for (QAction *action : actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

void ContextMenu::attachTo(QWidget *owner)
{
    ContextMenuLink *link = findLink(owner);
    if (!link)
        link = new ContextMenuLink(owner);
    QObject::disconnect(link->popup);
    link->menu = this;
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    link->popup = connect(owner, &QWidget::customContextMenuRequested, this,
                          [this, owner](const QPoint &pos) { popup(owner->mapToGlobal(pos)); });
}

ContextMenu *ContextMenu::of(const QWidget *owner)
{
    const ContextMenuLink *link = findLink(owner);
    return link ? link->menu.data() : nullptr;
}

bool ContextMenu::tryShortcut(const QKeyEvent &event)
{
    const QKeyCombination pressed =
        normalised(Qt::Key(event.key()), event.modifiers());
    for (QAction *action : actions()) {
        const QKeySequence shortcut = action->shortcut();
        if (action->isSeparator() || shortcut.count() != 1)
            continue;
        const QKeyCombination wanted =
            normalised(shortcut[0].key(), shortcut[0].keyboardModifiers());
        if (wanted != pressed)
            continue;
        if (!action->isEnabled())
            return false;
        performClick(action);
        return true;
    }
    return false;
}

QString ContextMenu::shortcutLabel(const QKeySequence &shortcut)
{
    QStringList keys;
    for (int i = 0; i < shortcut.count(); ++i) {
        const QKeyCombination key = shortcut[i];
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            const QString modifiers = QKeySequence(key.keyboardModifiers() | Qt::Key_A).toString(QKeySequence::NativeText);
            keys << modifiers.left(modifiers.size() - 1) + QStringLiteral("Enter");
        } else {
            keys << QKeySequence(key).toString(QKeySequence::NativeText);
        }
    }
    return keys.join(QStringLiteral(", "));
}

void ContextMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    const qsizetype tab = option->text.indexOf(QLatin1Char('\t'));
    if (tab >= 0 && action && !action->shortcut().isEmpty())
        option->text = option->text.left(tab + 1) + shortcutLabel(action->shortcut());
}

} // namespace korax::ui
