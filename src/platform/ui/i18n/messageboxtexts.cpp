#include "messageboxtexts.h"

#include <QAbstractButton>

namespace korax::i18n {

namespace {

MessageBoxTexts fromList(const std::array<const char *, MessageBoxTexts::ItemCount> &texts)
{
    MessageBoxTexts t;
    for (int i = 0; i < MessageBoxTexts::ItemCount; ++i)
        t.setText(MessageBoxTexts::Item(i), QString::fromUtf8(texts[size_t(i)]));
    return t;
}

} // namespace

MessageBoxTexts MessageBoxTexts::english()
{
    return fromList({"Warning", "Error", "Information", "Confirm", "&Yes", "&No", "OK", "Cancel", "&Abort",
                     "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"});
}

MessageBoxTexts MessageBoxTexts::spanish()
{
    return fromList({"Advertencia", "Error", "Información", "Confirmar", "&Sí", "&No", "OK", "Cancelar",
                     "&Abortar", "&Reintente", "&Pasar por alto", "&Todo", "N&o a todo", "Sí &a todo", "&Ayudar"});
}

MessageBoxTexts &MessageBoxTexts::current()
{
    static MessageBoxTexts texts = english();
    return texts;
}

QString MessageBoxTexts::captionFor(QMessageBox::Icon icon) const
{
    switch (icon) {
    case QMessageBox::Warning: return text(Warning);
    case QMessageBox::Critical: return text(Error);
    case QMessageBox::Information: return text(Information);
    case QMessageBox::Question: return text(Confirm);
    case QMessageBox::NoIcon: break;
    }
    return QString();
}

void MessageBoxTexts::applyTo(QMessageBox &box) const
{
    const std::pair<QMessageBox::StandardButton, Item> buttons[] = {
        {QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Ok, OK},
        {QMessageBox::Cancel, Cancel}, {QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry},
        {QMessageBox::Ignore, Ignore}, {QMessageBox::NoToAll, NoToAll}, {QMessageBox::YesToAll, YesToAll},
        {QMessageBox::Help, Help},
    };
    for (const auto &[standard, item] : buttons) {
        if (QAbstractButton *b = box.button(standard))
            b->setText(text(item));
    }
}

} // namespace korax::i18n
