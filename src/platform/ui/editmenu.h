#pragma once

class QLineEdit;

namespace korax::ui {

// Gives an edit its standard context menu (undo, cut, copy, paste, delete, select all) with
// only the shortcuts its window's key handlers let through: an edit that takes digits only
// drops Ctrl+V and Ctrl+A, so its menu offers "Colar" and "Selecionar tudo" without them.
// The items themselves still work from the menu.
void showOnlyTakenShortcutsInMenu(QLineEdit *edit);

} // namespace korax::ui
