#pragma once

#include <QChar>
#include <QString>

namespace korax::format {

// The separator between the fields of a Qt date or time format ("dd.MM.yyyy" gives '.').
QChar dateSeparatorOf(const QString &qtFormat, QChar fallback);
QChar timeSeparatorOf(const QString &qtFormat, QChar fallback);

// A Qt date/time format in the pattern language of formatDateTime ("dd/MM/yyyy HH:mm" gives
// "dd/mm/yyyy hh:nn"); the given date and time separators become '/' and ':'.
QString delphiPattern(const QString &qtFormat, QChar dateSeparator, QChar timeSeparator);

} // namespace korax::format
