#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace korax::format {

// The number and date conventions of one program (the module keeps its own).
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // What '/' and ':' stand for in date-time patterns.
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d 'de' mmmm 'de' yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");
    // January first; Sunday first.
    QStringList shortMonthNames = {
        QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    QStringList longMonthNames = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
        QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    QStringList shortDayNames = {
        QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
        QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    QStringList longDayNames = {
        QStringLiteral("domingo"), QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
        QStringLiteral("sábado")};
};

// This binary's current settings (the module's application object sets them).
FormatSettings &formatSettings();

// Settings taken from a locale; by default the user's (LANG / LC_ALL, through QLocale::system()).
FormatSettings settingsFromLocale(const QLocale &locale);
FormatSettings settingsFromLocale();

} // namespace korax::format
