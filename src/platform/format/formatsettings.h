#pragma once

#include <QChar>
#include <QString>

namespace korax::format {

// The number and date conventions of one program (the module keeps its own).
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

// This binary's current settings (the module's application object sets them).
FormatSettings &formatSettings();

} // namespace korax::format
