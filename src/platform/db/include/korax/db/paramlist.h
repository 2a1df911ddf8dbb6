#pragma once

#include "korax/db/export.h"

#include <QString>
#include <QStringList>

namespace korax::db {

// Connection parameter lists are "NAME=value" lines. Names match without regard
// to case and the first line of a name counts. Missing name: a null QString.
KORAX_DB_EXPORT QString paramListValue(const QStringList &lines, const QString &name);

} // namespace korax::db
