#pragma once

#include "modalresult.h"

#include <QString>

#include <functional>

namespace korax::ui {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageDialogType { Warning, Error, Information, Confirmation, Custom };

// The module's own captions.
inline const QString kWarningCaption = QStringLiteral(".:: Advertência ::.");
inline const QString kCompletedCaption = QStringLiteral(".:: Processo Concluído ::.");

// The platform's captions and button texts; the translation layer replaces them.
struct MessageDialogTexts
{
    QString warning = QStringLiteral("Warning");
    QString error = QStringLiteral("Error");
    QString information = QStringLiteral("Information");
    QString confirm = QStringLiteral("Confirm");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancel");
    QString yes = QStringLiteral("&Yes");
    QString no = QStringLiteral("&No");
};
MessageDialogTexts &messageDialogTexts();

// What a box was asked to show; tests answer it through the hook.
struct MessageBoxRequest
{
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};
using MessageBoxHook = std::function<ModalResult(const MessageBoxRequest &)>;
// While set, boxes are answered by the hook and never shown. Empty clears it.
void setMessageBoxHook(MessageBoxHook hook);

// A modal box; returns the button pressed (closing it counts as Cancel, or No
// when there is no Cancel button).
ModalResult messageBox(const QString &text, const QString &caption,
                       MessageButtons buttons = MessageButtons::Ok,
                       MessageIcon icon = MessageIcon::None);

// The standard dialogs: caption and icon from the type.
ModalResult messageDlg(const QString &text, MessageDialogType type, MessageButtons buttons);
void showWarning(const QString &text);
void showInformation(const QString &text);
bool confirm(const QString &text);

} // namespace korax::ui
