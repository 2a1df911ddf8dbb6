#include "qttranslations.h"

#include "langdispatcher.h"
#include "printdialogtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korax::i18n {

QtTranslations::QtTranslations(LangDispatcher *dispatcher)
    : QObject(dispatcher), m_dispatcher(dispatcher)
{
    connect(dispatcher, &LangDispatcher::activeLanguageChanged, this, &QtTranslations::apply);
    apply();
}

QtTranslations::~QtTranslations()
{
    uninstall();
}

QString QtTranslations::localeOf(const QString &languageName)
{
    // Portuguese is the plant's, Brazilian.
    if (languageName.compare(QLatin1String("Portuguese"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("pt_BR");
    if (languageName.compare(QLatin1String("Spanish"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("es");
    return {};
}

void QtTranslations::apply()
{
    // The report engine's print dialog is the module's own: its texts follow here too.
    PrintDialogTexts::current() =
        PrintDialogTexts::forLanguage(m_dispatcher ? m_dispatcher->activeLanguageName() : QString());
    const QString locale = m_dispatcher ? localeOf(m_dispatcher->activeLanguageName()) : QString();
    if (locale == m_locale)
        return;
    uninstall();
    if (locale.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // A missing translation leaves Qt's English texts; nothing else depends on it.
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    m_locale = locale;
}

void QtTranslations::uninstall()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    m_locale.clear();
}

} // namespace korax::i18n
