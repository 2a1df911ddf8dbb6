#include "messagebox.h"

#include "application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korax::ui {

namespace {

MessageBoxHook &hook()
{
    static MessageBoxHook h;
    return h;
}

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QWidget *boxParent()
{
    if (QWidget *active = QApplication::activeModalWidget())
        return active;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    Application *app = Application::instance();
    return app ? app->mainWindow() : nullptr;
}

ModalResult showBox(const MessageBoxRequest &request)
{
    const MessageDialogTexts &texts = messageDialogTexts();
    QMessageBox box(toQtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    boxParent());
    box.setTextFormat(Qt::PlainText);
    struct Choice { ModalResult result; QString text; QMessageBox::ButtonRole role; };
    std::vector<Choice> choices;
    switch (request.buttons) {
    case MessageButtons::Ok:
        choices = {{mrOk, texts.ok, QMessageBox::AcceptRole}};
        break;
    case MessageButtons::OkCancel:
        choices = {{mrOk, texts.ok, QMessageBox::AcceptRole},
                   {mrCancel, texts.cancel, QMessageBox::RejectRole}};
        break;
    case MessageButtons::YesNo:
        choices = {{mrYes, texts.yes, QMessageBox::YesRole}, {mrNo, texts.no, QMessageBox::NoRole}};
        break;
    case MessageButtons::YesNoCancel:
        choices = {{mrYes, texts.yes, QMessageBox::YesRole},
                   {mrNo, texts.no, QMessageBox::NoRole},
                   {mrCancel, texts.cancel, QMessageBox::RejectRole}};
        break;
    }
    std::vector<std::pair<QAbstractButton *, ModalResult>> buttons;
    for (const Choice &choice : choices)
        buttons.emplace_back(box.addButton(choice.text, choice.role), choice.result);
    box.setDefaultButton(static_cast<QPushButton *>(buttons.front().first));
    if (request.buttons == MessageButtons::Ok)
        box.setEscapeButton(buttons.front().first);
    box.exec();
    for (const auto &[button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    return request.buttons == MessageButtons::YesNo ? mrNo : mrCancel;
}

} // namespace

MessageDialogTexts &messageDialogTexts()
{
    static MessageDialogTexts texts;
    return texts;
}

void setMessageBoxHook(MessageBoxHook h)
{
    hook() = std::move(h);
}

ModalResult messageBox(const QString &text, const QString &caption, MessageButtons buttons,
                       MessageIcon icon)
{
    const MessageBoxRequest request{text, caption, buttons, icon};
    if (hook())
        return hook()(request);
    return showBox(request);
}

ModalResult messageDlg(const QString &text, MessageDialogType type, MessageButtons buttons)
{
    const MessageDialogTexts &texts = messageDialogTexts();
    switch (type) {
    case MessageDialogType::Warning:
        return messageBox(text, texts.warning, buttons, MessageIcon::Warning);
    case MessageDialogType::Error:
        return messageBox(text, texts.error, buttons, MessageIcon::Critical);
    case MessageDialogType::Information:
        return messageBox(text, texts.information, buttons, MessageIcon::Information);
    case MessageDialogType::Confirmation:
        return messageBox(text, texts.confirm, buttons, MessageIcon::Question);
    case MessageDialogType::Custom:
        break;
    }
    return messageBox(text, QGuiApplication::applicationDisplayName(), buttons, MessageIcon::None);
}

void showWarning(const QString &text)
{
    messageDlg(text, MessageDialogType::Warning, MessageButtons::Ok);
}

void showInformation(const QString &text)
{
    messageDlg(text, MessageDialogType::Information, MessageButtons::Ok);
}

bool confirm(const QString &text)
{
    return messageDlg(text, MessageDialogType::Confirmation, MessageButtons::YesNo) == mrYes;
}

} // namespace korax::ui
