#include "reportprinter.h"

#include "cupsqueue.h"
#include "printdialog.h"

#include "layout/layoutengine.h"
#include "model/report.h"
#include "render/pagepainter.h"
#include "render/pdfdevice.h"

#include <printdialogtexts.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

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

cups::JobOptions jobOptions(const Report &report, const PrintChoice &choice)
{
    cups::JobOptions options;
    options.copies = choice.copies;
    options.collate = choice.collate;
    options.fromPage = choice.fromPage;
    options.toPage = choice.toPage;
    const PageSetup &page = report.page;
    options.media = cups::mediaForSize(page.paperWidth, page.paperHeight);
    options.landscape = page.paperWidth > page.paperHeight;
    return options;
}

int printToQueue(LayoutEngine &engine, const QString &queue, const PrintChoice &choice)
{
    Report &report = engine.report();
    // A stopped queue is told before the user waits for the pages.
    cups::checkQueue(queue);
    QTemporaryDir folder;
    if (!folder.isValid())
        throw cups::QueueError(cups::Fault::Refused, queue, folder.errorString());
    const QString document = folder.filePath(QStringLiteral("job.pdf"));
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The same document the PDF device writes for a file.
        pdfdevice::write(engine, document, report.documentName);
    }
    return cups::submitPdf(queue, report.documentName, document, jobOptions(report, choice));
}

QString faultMessage(const cups::QueueError &error)
{
    const i18n::PrintDialogTexts &t = i18n::PrintDialogTexts::current();
    QString text;
    switch (error.fault()) {
    case cups::Fault::ServerGone: text = t.serverGone; break;
    case cups::Fault::NoSuchQueue: text = t.noSuchQueue; break;
    case cups::Fault::Stopped: text = t.stopped; break;
    case cups::Fault::NotAccepting: text = t.notAccepting; break;
    case cups::Fault::Refused: text = t.refused; break;
    }
    return text.replace(QLatin1String("%1"), error.queue()).replace(QLatin1String("%2"), error.detail()).trimmed();
}

bool printWithDialog(LayoutEngine &engine, QWidget *parent)
{
    Report &report = engine.report();
    const QString fileName = report.textFileName.isEmpty() ? Report::defaultFileName() : report.textFileName;
    PrintDialog dialog(report.allowPrintToFile, fileName, engine.isComplete() ? engine.pageCount() : 0, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const PrintChoice choice = dialog.choice();
    if (choice.toFile) {
        pdfdevice::writePages(engine, choice.fileName, report.documentName, choice.fromPage, choice.toPage,
                              choice.copies);
        return true;
    }
    try {
        printToQueue(engine, choice.queue, choice);
    } catch (const cups::QueueError &error) {
        const i18n::PrintDialogTexts &t = i18n::PrintDialogTexts::current();
        QMessageBox box(QMessageBox::Warning, t.title, faultMessage(error), QMessageBox::Ok, parent);
        box.setObjectName(QStringLiteral("PrintFault"));
        box.button(QMessageBox::Ok)->setText(t.ok);
        box.exec();
        return false;
    }
    return true;
}

void printToDefaultQueue(LayoutEngine &engine)
{
    try {
        QString queue;
        for (const cups::Queue &q : cups::queues()) {
            if (q.isDefault)
                queue = q.name;
        }
        if (queue.isEmpty())
            throw std::runtime_error(i18n::PrintDialogTexts::current().noQueueChosen.toStdString());
        printToQueue(engine, queue, PrintChoice());
    } catch (const cups::QueueError &error) {
        throw std::runtime_error(faultMessage(error).toStdString());
    }
}

} // namespace korax::report::reportprinter
