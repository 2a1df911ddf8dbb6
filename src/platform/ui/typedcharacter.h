#pragma once

#include <QChar>

class QKeyEvent;

namespace korax::ui {

// The character a key types, as key-press handlers see it: printable text, Backspace (8),
// Enter (13), Esc (27) and Ctrl+letter codes (3 Ctrl+C, 22 Ctrl+V, 24 Ctrl+X...). Null for
// keys that type none (Tab, Shift+Tab, Delete, arrows, function keys): those belong to the
// window's focus handling or to the control itself and never reach a character filter.
QChar typedCharacter(const QKeyEvent &event);

} // namespace korax::ui
