#include "windowtranslator.h"

#include "langdispatcher.h"

#include <QWidget>

namespace korax::i18n {

WindowTranslator::WindowTranslator(QWidget *window, const TranslationTable &table, LangDispatcher *dispatcher)
    : QObject(window), m_window(window), m_table(table)
{
    setDispatcher(dispatcher);
}

void WindowTranslator::setDispatcher(LangDispatcher *dispatcher)
{
    disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (dispatcher)
        m_connection = connect(dispatcher, &LangDispatcher::activeLanguageChanged, this, &WindowTranslator::applyLanguage);
    apply();
}

void WindowTranslator::apply()
{
    applyLanguage(m_dispatcher ? m_dispatcher->activeLanguage() : 1);
}

void WindowTranslator::applyLanguage(int language)
{
    m_table.apply(m_window, language);
    m_applied = language;
}

} // namespace korax::i18n
