#include "pdfdevice.h"

#include "../model/reporterror.h"

#include "pdfwriter.h"

#include "../layout/layoutengine.h"

#include <atomicfile.h>

#include <QDebug>
#include <QFileInfo>
#include <stdexcept>

namespace korax::report::pdfdevice {

void write(LayoutEngine &engine, const QString &fileName, const QString &title, io::ReadOnlyFile readOnly)
{
    writePages(engine, fileName, title, 1, 0, 1, readOnly);
}

void writePages(LayoutEngine &engine, const QString &fileName, const QString &title, int fromPage,
                int toPage, int copies, io::ReadOnlyFile readOnly)
{
    if (fileName.isEmpty())
        throw ReportError("no PDF file name given");
    // "   .pdf": a name of blanks is no file a user can find again (the plant's desktop
    // refuses it too).
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if ((dot >= 0 ? name.left(dot) : name).trimmed().isEmpty())
        throw ReportError("cannot write the PDF file '" + fileName.toStdString() + "': its name is blank");
    fromPage = std::max(1, fromPage);
    if (!engine.page(fromPage) || (toPage > 0 && toPage < fromPage))
        throw ReportError("the report has no page " + std::to_string(fromPage));
    io::AtomicFile file(fileName, io::AtomicFile::Access::Shared, readOnly);
    try {
        file.open();
        pdf::PdfWriter writer(file, title);
        for (int copy = 0; copy < std::max(1, copies); ++copy) {
            for (int number = fromPage; (toPage <= 0 || number <= toPage) && !writer.failed(); ++number) {
                const Page *page = engine.page(number);
                if (!page)
                    break;
                writer.addPage(*page);
                // Written pages are not kept: a long report holds one page at a time.
                engine.releasePage(number);
            }
        }
        writer.finish();
        // A refused write shows here, with its cause; the old file stays.
        file.commit();
        writer.missingGlyphs().warnOnce(fileName);
    } catch (const io::FileWriteError &error) {
        throw ReportError("cannot write the PDF file " + fileName.toStdString() + ": " + error.cause());
    }
}

} // namespace korax::report::pdfdevice
