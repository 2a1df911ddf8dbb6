#pragma once

#include <QKeySequence>
#include <QMenu>

class QKeyEvent;

namespace korax::ui {

// A control's context menu. Its items' shortcuts act while the focus is in a
// control it is attached to, or inside one; a Form tries the nearest owner
// first, before the focused control's own key handlers. Items are bound with
// bindClick(QAction *, ...).
class ContextMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ContextMenu(const QString &name, QWidget *parent = nullptr);

    QAction *addItem(const QString &name, const QString &caption,
                     const QKeySequence &shortcut = QKeySequence());
    QAction *addSeparatorItem(const QString &name);
    QAction *item(const QString &name) const;

    // Right-click on owner shows this menu; its shortcuts act within owner.
    // One menu may serve several owners; an owner has at most one menu.
    void attachTo(QWidget *owner);
    static ContextMenu *of(const QWidget *owner);

    // Runs the click of the enabled item whose shortcut is this key; false when
    // there is none (a disabled item's shortcut does nothing).
    bool tryShortcut(const QKeyEvent &event);

    // An item's shortcut as the menu shows it: the plant's keyboards and this module's
    // messages call Return "Enter".
    static QString shortcutLabel(const QKeySequence &shortcut);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

} // namespace korax::ui
