#pragma once

#include <QString>

namespace korax::office {

// A temporary name beside `target` for a writer that cannot write through QSaveFile; the
// file is created empty so the name stays ours. Throws OfficeError when the folder is not
// writable or the target cannot be replaced (a folder, a read-only file).
QString reserveTemporaryBeside(const QString &target);
// Moves a finished temporary file over the target in one step. Throws OfficeError; the
// temporary file is removed on failure and the old target stays as it was.
void replaceWithTemporary(const QString &temporary, const QString &target);

} // namespace korax::office
