#include "translationtable.h"

#include <QAction>
#include <QGroupBox>
#include <QWidget>
#include <stdexcept>

namespace korax::i18n {

void TranslationTable::add(const QString &controlName, const QString &property, const QStringList &texts)
{
    if (controlName.isEmpty() || property.isEmpty() || texts.isEmpty() || texts.first().isEmpty())
        throw std::invalid_argument("A translation needs a control name, a property and the design-language text");
    for (Entry &e : m_entries) {
        if (e.controlName == controlName && e.property.compare(property, Qt::CaseInsensitive) == 0) {
            e.texts = texts;
            return;
        }
    }
    m_entries.append({controlName, property, texts});
}

QString TranslationTable::text(const QString &controlName, const QString &property, int language) const
{
    for (const Entry &e : m_entries) {
        if (e.controlName == controlName && e.property.compare(property, Qt::CaseInsensitive) == 0) {
            const QString translated = e.texts.value(language - 1);
            return translated.isEmpty() ? e.texts.first() : translated;
        }
    }
    return QString();
}

void TranslationTable::setMessageBoxTexts(int language, const MessageBoxTexts &texts)
{
    m_messageBoxTexts.insert(language, texts);
}

void TranslationTable::apply(QWidget *window, int language) const
{
    if (!window)
        return;
    for (const Entry &e : m_entries) {
        const bool isWindow = window->objectName() == e.controlName;
        QObject *target = isWindow ? window : window->findChild<QObject *>(e.controlName);
        if (!target)
            continue;
        const QString value = text(e.controlName, e.property, language);
        if (e.property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
            setCaption(target, value, isWindow);
        else if (e.property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
            setHint(target, value);
        else if (target->metaObject()->indexOfProperty(e.property.toLatin1().constData()) >= 0)
            target->setProperty(e.property.toLatin1().constData(), value);
    }
    if (m_messageBoxTexts.contains(language))
        MessageBoxTexts::current() = m_messageBoxTexts.value(language);
}

void TranslationTable::setCaption(QObject *object, const QString &text, bool isWindow)
{
    if (isWindow) {
        static_cast<QWidget *>(object)->setWindowTitle(text);
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        action->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
        group->setTitle(text);
    } else if (object->metaObject()->indexOfProperty("text") >= 0) {
        object->setProperty("text", text);
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        widget->setWindowTitle(text);
    }
}

void TranslationTable::setHint(QObject *object, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setToolTip(text);
}

} // namespace korax::i18n
