#include "editmenu.h"

#include "controlevents.h"
#include "typedcharacter.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace korax::ui {

namespace {

// Whether the edit's key press handler drops the character the shortcut types.
bool dropped(QLineEdit *edit, const QKeySequence &shortcut)
{
    const ControlEvents *events = ControlEvents::of(edit);
    if (!events || !events->keyPress || shortcut.count() != 1)
        return false;
    const QKeyCombination key = shortcut[0];
    const QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QChar typed = typedCharacter(event);
    if (typed.isNull())
        return false; // no character: the edit's own key handling gets it
    events->keyPress(edit, typed);
    return typed.isNull();
}

} // namespace

void showOnlyTakenShortcutsInMenu(QLineEdit *edit)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint &at) {
        QPointer<QMenu> menu = edit->createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            // Qt writes the standard items' shortcuts into their texts: "Co&lar\tCtrl+V".
            const QString text = action->text();
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            if (tab >= 0 && dropped(edit, QKeySequence::fromString(text.mid(tab + 1), QKeySequence::NativeText)))
                action->setText(text.left(tab));
        }
        menu->exec(edit->mapToGlobal(at));
        delete menu;
    });
}

} // namespace korax::ui
