#include "pdfdevice.h"

#include "pagepainter.h"

#include <atomicfile.h>

#include <QPdfWriter>
#include <stdexcept>

namespace korax::report::pdfdevice {

void write(LayoutEngine &engine, const QString &fileName, const QString &title)
{
    if (fileName.isEmpty())
        throw std::runtime_error("no PDF file name given");
    io::AtomicFile file(fileName);
    try {
        file.open();
        {
            QPdfWriter writer(&file);
            writer.setResolution(1200);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Korax"));
            printPages(engine, writer);
        }
        file.commit();
    } catch (const io::FileWriteError &error) {
        throw std::runtime_error("cannot write the PDF file " + fileName.toStdString() + ": " + error.cause());
    }
}

} // namespace korax::report::pdfdevice
