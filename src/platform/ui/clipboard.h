#pragma once

#include <QString>

namespace korax::ui {

void setClipboardText(const QString &text);
QString clipboardText();

} // namespace korax::ui
