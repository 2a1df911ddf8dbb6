#pragma once

#include <QString>

namespace korax::office {

// Opens a file in the desktop's default application for its type (xdg-open). Throws
// OfficeError when no application could take it.
void openWithDefaultApplication(const QString &path);

} // namespace korax::office
