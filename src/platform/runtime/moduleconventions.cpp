#include "moduleconventions.h"

#include "formatsettings.h"

#include <QLocale>

#include <cstdlib>

namespace korax::runtime {
namespace {

QChar separatorFromEnvironment(const char *name, QChar fallback)
{
    const QString value = QString::fromLocal8Bit(std::getenv(name));
    return value.size() == 1 ? value.at(0) : fallback;
}

QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

} // namespace

void applyModuleConventions()
{
    const QLocale locale = QLocale::system();
    auto &settings = format::formatSettings();
    settings.decimalSeparator = separatorFromEnvironment(
        "KORAX_DECIMAL_SEPARATOR", firstChar(locale.decimalPoint(), QLatin1Char('.')));
    settings.thousandSeparator = separatorFromEnvironment(
        "KORAX_THOUSAND_SEPARATOR", firstChar(locale.groupSeparator(), QLatin1Char(',')));
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void setShortDateFormat(const QString &format)
{
    format::formatSettings().shortDateFormat = format;
}

void overrideSeparators(QChar decimal, QChar thousand)
{
    auto &settings = format::formatSettings();
    settings.decimalSeparator = decimal;
    settings.thousandSeparator = thousand;
}

} // namespace korax::runtime
