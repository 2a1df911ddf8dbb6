#pragma once

class QWidget;

namespace korax::ui {

// Gives every control of `window` that the keyboard reaches (every button, too: shortcuts and
// menus reach them) and that has no accessible name
// one a screen reader can say: its hint, else its caption, else the label beside it (or whose
// buddy it is), else, for lists and grids, the window's caption. Mnemonic marks and a trailing
// colon are left out. Names given this way follow the texts when called again (after a
// language switch); names set by the window itself are kept.
void nameControlsForScreenReaders(QWidget *window);

} // namespace korax::ui
