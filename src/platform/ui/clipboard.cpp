#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korax::ui {

void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace korax::ui
