#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace korax::report {

struct Report;
struct PrintChoice;
class LayoutEngine;

namespace cups {
class QueueError;
struct JobOptions;
} // namespace cups

// The "Printer" device and its print dialog.
namespace reportprinter {

// Puts the report's defaults on a printer: document name, paper and orientation, and,
// for print to file, PDF to the report's file name or "<Documents>/Report.pdf".
void preparePrinter(QPrinter &printer, const Report &report, bool toFile);

// Prints on a prepared printer, honouring its page range and copies. Print to file
// (PDF) is written by the report's PDF device.
void print(LayoutEngine &engine, QPrinter &printer);

// The job options of a report: the dialog's copies, collation and range, and the report's
// own paper and orientation.
cups::JobOptions jobOptions(const Report &report, const PrintChoice &choice);

// Sends the whole report to a print queue as the PDF device's own document (the queue
// picks the range). Pages are made first, with the wait cursor; an error while making
// them sends nothing. Returns the job id. Throws cups::QueueError, and what making the
// pages throws.
int printToQueue(LayoutEngine &engine, const QString &queue, const PrintChoice &choice);

// The user's wording of a queue fault, in the module's language, naming the queue.
QString faultMessage(const cups::QueueError &error);

// Shows the print dialog (the server's queues, page range, copies, print to file when the
// report allows it) and prints. A queue fault is told in a message box and nothing is
// printed. Returns false when the user cancels or the job did not reach the queue.
bool printWithDialog(LayoutEngine &engine, QWidget *parent);

// Prints the whole report once on the server's default queue, with no dialog. Throws
// std::runtime_error with faultMessage()'s wording.
void printToDefaultQueue(LayoutEngine &engine);

} // namespace reportprinter
} // namespace korax::report
