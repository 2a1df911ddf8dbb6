#include "pdfdevice.h"

#include "pagepainter.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <stdexcept>

namespace korax::report::pdfdevice {

void write(LayoutEngine &engine, const QString &fileName, const QString &title)
{
    if (fileName.isEmpty())
        throw std::runtime_error("no PDF file name given");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the PDF file " + fileName.toStdString() + ": "
                                 + file.errorString().toStdString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Korax"));
        printPages(engine, writer);
    }
    if (!file.commit())
        throw std::runtime_error("cannot write the PDF file " + fileName.toStdString() + ": "
                                 + file.errorString().toStdString());
}

} // namespace korax::report::pdfdevice
