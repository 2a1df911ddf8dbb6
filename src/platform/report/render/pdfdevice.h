#pragma once

#include <QString>

#include <writetarget.h>

namespace korax::report {

class LayoutEngine;

// The "PDFFile" device: writes the report's pages into a PDF file, text as text.
namespace pdfdevice {

// Throws ReportError when the file cannot be written; an existing file is
// replaced only when the new one was written in full, and only a regular file is
// (io::requireWritableTarget).
void write(LayoutEngine &engine, const QString &fileName, const QString &title = QStringLiteral("Report"),
           io::ReadOnlyFile readOnly = io::ReadOnlyFile::Refuse);

// Pages from..to (1-based, inclusive; 0 for the last), copies times, each copy complete:
// print to file. Throws ReportError as write() does, and when the range holds no page.
void writePages(LayoutEngine &engine, const QString &fileName, const QString &title, int fromPage,
                int toPage, int copies, io::ReadOnlyFile readOnly = io::ReadOnlyFile::Refuse);

} // namespace pdfdevice
} // namespace korax::report
