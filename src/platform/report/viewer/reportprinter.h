#pragma once

class QPrinter;
class QWidget;

namespace korax::report {

struct Report;
class LayoutEngine;

// The "Printer" device and its print dialog.
namespace reportprinter {

// Puts the report's defaults on a printer: document name, paper and orientation, and,
// for print to file, PDF to the report's file name or "<Documents>/Report.pdf".
void preparePrinter(QPrinter &printer, const Report &report, bool toFile);

// Prints on a prepared printer, honouring its page range and copies. Print to file
// (PDF) is written by the report's PDF device.
void print(LayoutEngine &engine, QPrinter &printer);

// Shows the print dialog (printer, page range, copies, print to file when the report
// allows it) and prints. Returns false when the user cancels.
bool printWithDialog(LayoutEngine &engine, QWidget *parent);

} // namespace reportprinter
} // namespace korax::report
