#pragma once

#include <QString>

#include <writetarget.h>

namespace korax::office {

// io::requireWritableTarget as an OfficeError: a workbook goes only to a regular file or a
// new name outside a server's data folder.
void requireWorkbookTarget(const QString &target, io::ReadOnlyFile readOnly);
// A temporary name beside `target` for a writer that cannot write through QSaveFile; the
// file is created empty so the name stays ours. Throws OfficeError when the folder is not
// writable or the target may not be replaced (requireWorkbookTarget; a read-only file is
// refused).
QString reserveTemporaryBeside(const QString &target);
// Moves a finished temporary file over the target in one step, checking the target again.
// Throws OfficeError; the temporary file is removed on failure and the old target stays as
// it was.
void replaceWithTemporary(const QString &temporary, const QString &target);

} // namespace korax::office
