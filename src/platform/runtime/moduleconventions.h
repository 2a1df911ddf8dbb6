#pragma once

#include <QChar>
#include <QString>

namespace korax::runtime {

// The module's number and date conventions, kept in korax::format::formatSettings(). The
// separators follow the user's locale unless KORAX_DECIMAL_SEPARATOR / KORAX_THOUSAND_SEPARATOR
// (one character each) or overrideSeparators() say otherwise; the short date is dd/mm/yyyy.
// Every program of the module applies them once at start, with or without windows.
void applyModuleConventions();

void setShortDateFormat(const QString &format);
void overrideSeparators(QChar decimal, QChar thousand);

} // namespace korax::runtime
