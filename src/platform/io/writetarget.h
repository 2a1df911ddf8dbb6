#pragma once

#include <QString>

#include <string>

namespace korax::io {

// Whether a read-only file at the target may be replaced: only after the user was asked
// and confirmed overwriting it, as office applications do.
enum class ReadOnlyFile { Refuse, Replace };

// Why a file may not be written at `target`, empty when it may: a user's file goes only to a
// regular file or a new name. Refused are a folder, a device, a pipe or a socket at the target
// (followed through links), a read-only file (unless `readOnly` allows it) and any target in
// a database server's data folder (the embedded server's, beside its catalogue, or inside a
// PostgreSQL cluster's), since replacing one of those files breaks the server.
std::string refusalToWrite(const QString &target, ReadOnlyFile readOnly);

// refusalToWrite as a FileWriteError.
void requireWritableTarget(const QString &target, ReadOnlyFile readOnly);

} // namespace korax::io
