#include "langdispatcher.h"

#include <QPointer>

#include <stdexcept>

namespace korax::i18n {

namespace {

QPointer<LangDispatcher> &sharedDispatcher()
{
    static QPointer<LangDispatcher> dispatcher;
    return dispatcher;
}

} // namespace

LangDispatcher *LangDispatcher::shared()
{
    return sharedDispatcher();
}

void LangDispatcher::setShared(LangDispatcher *dispatcher)
{
    sharedDispatcher() = dispatcher;
}

LangDispatcher::LangDispatcher(QObject *parent)
    : LangDispatcher({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, parent)
{
}

LangDispatcher::LangDispatcher(const QStringList &languages, QObject *parent)
    : QObject(parent), m_languages(languages)
{
    if (m_languages.isEmpty())
        throw std::invalid_argument("A language dispatcher needs at least one language");
}

int LangDispatcher::languageNumber(const QString &name) const
{
    return int(m_languages.indexOf(name)) + 1;
}

void LangDispatcher::setActiveLanguage(int number)
{
    if (number < 1 || number > languageCount())
        number = 1;
    if (number == m_active)
        return;
    m_active = number;
    emit activeLanguageChanged(m_active);
}

} // namespace korax::i18n
