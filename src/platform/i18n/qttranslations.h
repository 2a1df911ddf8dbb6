#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTranslator;

namespace korax::i18n {

class LangDispatcher;

// Qt's own texts (file dialogs, standard buttons, an edit's context menu) in the
// dispatcher's active language, from the translations Qt installs with it, and the report
// engine's print dialog texts (PrintDialogTexts::current()). Lives as
// a child of the dispatcher it follows; while it lives, the application carries its
// translator.
class QtTranslations : public QObject
{
    Q_OBJECT

public:
    explicit QtTranslations(LangDispatcher *dispatcher);
    ~QtTranslations() override;

    // The locale of Qt's translation files for a language name; empty for English,
    // the language Qt is written in, and for names it does not know.
    static QString localeOf(const QString &languageName);
    // The locale whose translation is installed now; empty: none.
    QString installedLocale() const { return m_locale; }

private:
    void apply();
    void uninstall();

    QPointer<LangDispatcher> m_dispatcher;
    std::unique_ptr<QTranslator> m_translator;
    QString m_locale;
};

} // namespace korax::i18n
