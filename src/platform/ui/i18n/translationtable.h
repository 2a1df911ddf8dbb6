#pragma once

#include "messageboxtexts.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace korax::i18n {

// The translations of one window: texts per language for a control's property, found by the
// control's object name, plus the standard message-box texts per language.
class TranslationTable
{
public:
    struct Entry
    {
        QString controlName;
        QString property; // "Caption", "Hint" or the name of a Qt property
        QStringList texts; // language 1 first
    };

    // Texts of one control property, language 1 first. A language without a text (missing or
    // empty) shows the language-1 text, the one the window is designed in.
    void add(const QString &controlName, const QString &property, const QStringList &texts);
    const QList<Entry> &entries() const { return m_entries; }
    QString text(const QString &controlName, const QString &property, int language) const;

    void setMessageBoxTexts(int language, const MessageBoxTexts &texts);
    bool hasMessageBoxTexts(int language) const { return m_messageBoxTexts.contains(language); }
    MessageBoxTexts messageBoxTexts(int language) const { return m_messageBoxTexts.value(language); }

    // Sets the texts of `language` on the window and the objects below it with matching object
    // names; the window itself matches its own object name ("Caption" is then its title). Names
    // with no object are skipped: a derived window need not have every control of its base.
    // Also makes this language's message-box texts the current ones, when the table has them.
    void apply(QWidget *window, int language) const;

private:
    static void setCaption(QObject *object, const QString &text, bool isWindow);
    static void setHint(QObject *object, const QString &text);

    QList<Entry> m_entries;
    QMap<int, MessageBoxTexts> m_messageBoxTexts;
};

} // namespace korax::i18n
