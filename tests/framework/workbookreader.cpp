/*
 * Reads generated files back with outside programs, so that tests compare what another reader sees
 * and not what the writer meant. Both functions start a process, wait for it with a time limit and
 * convert its standard output.
 */
#include "workbookreader.h"

#include "pdftext.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace korax::framework::test {

namespace {

// Dates become ISO text because JSON has no date type. A sheet of at most one row whose A1 is
// empty yields no rows at all.
const char *const kReader = R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
def cell(c):
    v = c.value
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
        v = v.isoformat()
    return {"t": c.data_type, "v": v, "f": c.number_format}
rows = [[cell(c) for c in row] for row in sheet.iter_rows()] if sheet.max_row > 1 or sheet["A1"].value is not None else []
widths = {k: d.width for k, d in sheet.column_dimensions.items() if d.width}
print(json.dumps({"sheets": book.sheetnames, "rows": rows, "widths": widths}))
)";

} // namespace

// An empty object means the read failed; that is recorded as a test failure, but the caller still
// continues with it.
QJsonObject readWorkbook(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    python.waitForFinished(120'000);
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (book.isEmpty())
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
    return book;
}

QString pdfText(const QString &path)
{
    // Checked first, so a broken file is reported as such and not merely as missing text.
    korax::report::test::expectValidPdf(path);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    pdftotext.waitForFinished(60'000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace korax::framework::test
