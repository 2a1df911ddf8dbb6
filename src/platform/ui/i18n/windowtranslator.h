#pragma once

#include "langdispatcher.h"
#include "translationtable.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace korax::i18n {

// Keeps one window in the dispatcher's active language: applies its table when bound and
// again whenever the active language changes. Owned by the window.
class WindowTranslator : public QObject
{
    Q_OBJECT

public:
    WindowTranslator(QWidget *window, const TranslationTable &table, LangDispatcher *dispatcher = nullptr);

    // Binds to another dispatcher (or none, which shows language 1) and applies its language.
    void setDispatcher(LangDispatcher *dispatcher);
    LangDispatcher *dispatcher() const { return m_dispatcher; }
    const TranslationTable &table() const { return m_table; }
    int appliedLanguage() const { return m_applied; }

    // Applies the dispatcher's active language now.
    void apply();

private:
    void applyLanguage(int language);

    QWidget *m_window;
    TranslationTable m_table;
    QPointer<LangDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
    int m_applied = 0;
};

} // namespace korax::i18n
