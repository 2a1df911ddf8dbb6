#pragma once

class QWidget;

namespace korax::report {

struct Report;

// Runs a report on its device: "Printer" through the print dialog (unless the report
// switched it off), "PDFFile" into its text file name. A "Screen" report is shown by a
// preview window holding a ReportViewer, so it is refused here.
// Returns false when the user cancelled the print dialog. Throws ReportError
// on device errors.
bool printReport(Report &report, QWidget *parent = nullptr);

} // namespace korax::report
