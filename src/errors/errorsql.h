#pragma once

#include <QString>
#include <QStringList>

// The lines of one of the error windows' statements, kept as resource files beside them,
// exactly as written (a line holding only a space stays). Throws std::runtime_error when
// the resource is missing (a build fault).
QStringList errorSqlLines(const QString &fileName);

// A block's lines joined with nothing between them, sent as the statement's one line.
QString errorSqlJoined(const QString &fileName);
