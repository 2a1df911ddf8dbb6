#pragma once

#include <QObject>
#include <QStringList>

namespace korax::i18n {

// The active language of a program, numbered from 1. Translated windows follow it.
class LangDispatcher : public QObject
{
    Q_OBJECT

public:
    // "Portuguese", "Spanish", "English"; Portuguese active.
    explicit LangDispatcher(QObject *parent = nullptr);
    explicit LangDispatcher(const QStringList &languages, QObject *parent = nullptr);

    QStringList languages() const { return m_languages; }
    int languageCount() const { return int(m_languages.size()); }
    // 0 when there is no language of that name.
    int languageNumber(const QString &name) const;

    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const { return m_languages.value(m_active - 1); }
    // A number outside 1..languageCount() selects language 1, the language the windows
    // are designed in, as a missing or unreadable language setting does.
    void setActiveLanguage(int number);

    // The program's own dispatcher (the module's siLangDispatcher_Main): windows made
    // without one of their own follow it. Null until it is set and once it is gone.
    static LangDispatcher *shared();
    static void setShared(LangDispatcher *dispatcher);

signals:
    void activeLanguageChanged(int number);

private:
    QStringList m_languages;
    int m_active = 1;
};

} // namespace korax::i18n
