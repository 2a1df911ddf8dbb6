#pragma once

#include <QString>
#include <QStringList>

// The lines of one of the report window's SQL statements, kept as resource files beside it.
// Throws std::runtime_error when the resource is missing (a build fault).
QStringList reportSqlLines(const QString &fileName);
