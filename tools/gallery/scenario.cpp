#include "scenario.h"

#include "usageerror.h"

#include "formatting.h"

#include <utility>

ScenarioArguments::ScenarioArguments(QStringList arguments)
    : m_arguments(std::move(arguments))
    , m_used(m_arguments.size(), false)
{
}

QString ScenarioArguments::value(const QString &name, const QString &fallback)
{
    const qsizetype at = m_arguments.indexOf(name);
    if (at < 0)
        return fallback;
    if (at + 1 >= m_arguments.size())
        throw UsageError(name.toStdString() + " needs a value");
    checkOnce(name, at + 2);
    m_used[at] = m_used[at + 1] = true;
    return m_arguments[at + 1];
}

int ScenarioArguments::integer(const QString &name, int fallback)
{
    const QString text = value(name);
    if (text.isNull())
        return fallback;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw UsageError(name.toStdString() + " needs a whole number, not '" + text.toStdString() + "'");
    return number;
}

bool ScenarioArguments::flag(const QString &name)
{
    const qsizetype at = m_arguments.indexOf(name);
    if (at < 0)
        return false;
    checkOnce(name, at + 1);
    m_used[at] = true;
    return true;
}

void ScenarioArguments::checkOnce(const QString &name, qsizetype from) const
{
    // The last one would silently win.
    if (m_arguments.indexOf(name, from) >= 0)
        throw UsageError(name.toStdString() + " is given twice: give it once");
}

void ScenarioArguments::checkAllUsed() const
{
    for (qsizetype i = 0; i < m_arguments.size(); ++i)
        if (!m_used[i])
            throw UsageError("unknown argument: " + m_arguments[i].toStdString());
}

QString shownValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("(null)");
    bool number = false;
    const double asNumber = value.toDouble(&number);
    return number ? korax::format::floatToString(asNumber) : value.toString();
}
