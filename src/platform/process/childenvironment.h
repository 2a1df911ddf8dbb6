#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace korax::process {

// A variable that holds a password or another secret of this module (KORAX_PASSWORD,
// KORAX_HOST_PASSWORD, KORAX_ROLE_PASSWORD, any KORAX_...PASSWORD/SECRET/TOKEN) or of libpq
// (PGPASSWORD).
bool isSecretVariable(const QString &name);

// The environment a program started by this module gets: `from` less its secrets. The office,
// the desktop's opener and whatever they start never need the server's passwords.
QProcessEnvironment childEnvironment(const QProcessEnvironment &from = QProcessEnvironment::systemEnvironment());

} // namespace korax::process
