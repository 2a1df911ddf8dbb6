#pragma once

#include <QJsonObject>
#include <QString>

namespace korax::framework::test {

// An xlsx file read back with openpyxl: {"sheets": [names], "rows": [[{"t": type, "v": value,
// "f": number format}]] of the first sheet, "widths": {letter: width}}. Dates come as ISO text.
QJsonObject readWorkbook(const QString &path);
// The text of a PDF file (pdftotext -layout).
QString pdfText(const QString &path);

} // namespace korax::framework::test
