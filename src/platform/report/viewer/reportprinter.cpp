#include "reportprinter.h"

#include "layout/layoutengine.h"
#include "model/report.h"
#include "render/pagepainter.h"
#include "render/pdfdevice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace korax::report::reportprinter {

void preparePrinter(QPrinter &printer, const Report &report, bool toFile)
{
    printer.setDocName(report.documentName);
    printer.setFullPage(true);
    printer.setCreator(QStringLiteral("Korax"));
    const PageSetup &page = report.page;
    const QSizeF mm(std::min(page.paperWidth, page.paperHeight) / 1000.0,
                    std::max(page.paperWidth, page.paperHeight) / 1000.0);
    printer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(page.paperWidth > page.paperHeight ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    if (toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(report.textFileName.isEmpty() ? Report::defaultFileName()
                                                                : report.textFileName);
    }
}

void print(LayoutEngine &engine, QPrinter &printer)
{
    int from = 1;
    int to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // Print to file goes through the report's own PDF device: text as text, the fonts
    // and glyph positions of the preview.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        pdfdevice::writePages(engine, printer.outputFileName(), printer.docName(), from, to,
                              printer.copyCount());
        return;
    }
    // Devices that cannot repeat a job get each copy drawn again.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    printPages(engine, printer, from, to, copies);
}

bool printWithDialog(LayoutEngine &engine, QWidget *parent)
{
    Report &report = engine.report();
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed, print to file is the only destination; offer it with
    // the report's default file.
    const bool onlyFile = QPrinterInfo::availablePrinters().isEmpty() && report.allowPrintToFile;
    preparePrinter(printer, report, onlyFile);

    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, report.allowPrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, std::max(1, engine.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    print(engine, printer);
    return true;
}

} // namespace korax::report::reportprinter
