#pragma once

#include "korax/db/export.h"

#include <QString>
#include <QStringList>

namespace korax::db {

// The distinct parameter names of a statement (":name", ":1", ":\"name\""), read by
// the server's own reader: case-insensitively, in order of first appearance and
// spelled as first written. Colons inside string literals, quoted identifiers and
// comments, and ":=" are not parameters; text that is not SQL has none.
KORAX_DB_EXPORT QStringList parseParamNames(const QString &sql);

} // namespace korax::db
