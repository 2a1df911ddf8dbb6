#pragma once

#include <QMessageBox>
#include <QString>
#include <array>

namespace korax::i18n {

// The captions and button texts of the standard message boxes in one language.
class MessageBoxTexts
{
public:
    enum Item {
        Warning, Error, Information, Confirm,
        Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help,
        ItemCount
    };

    static MessageBoxTexts english();
    static MessageBoxTexts spanish();

    QString text(Item item) const { return m_texts[item]; }
    void setText(Item item, const QString &text) { m_texts[item] = text; }

    // The caption of a box with that icon ("Warning" for a warning box; empty for none).
    QString captionFor(QMessageBox::Icon icon) const;
    // Gives the box's standard buttons these texts.
    void applyTo(QMessageBox &box) const;

    bool operator==(const MessageBoxTexts &other) const { return m_texts == other.m_texts; }

    // The texts the program's message boxes use now; a translated window updates them
    // when its language changes.
    static MessageBoxTexts &current();

private:
    std::array<QString, ItemCount> m_texts;
};

} // namespace korax::i18n
