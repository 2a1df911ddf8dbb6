#include "reportoutput.h"

#include "reportprinter.h"

#include "layout/layoutengine.h"
#include "model/report.h"
#include "model/reporterror.h"
#include "render/pdfdevice.h"

#include <stdexcept>

namespace korax::report {

bool printReport(Report &report, QWidget *parent)
{
    LayoutEngine engine(report);
    switch (report.deviceType) {
    case DeviceType::PdfFile:
        pdfdevice::write(engine, report.textFileName, report.documentName,
                         report.replaceReadOnlyFile ? io::ReadOnlyFile::Replace : io::ReadOnlyFile::Refuse);
        return true;
    case DeviceType::Printer:
        if (report.showPrintDialog)
            return reportprinter::printWithDialog(engine, parent);
        reportprinter::printToDefaultQueue(engine);
        return true;
    case DeviceType::Screen:
        break;
    }
    throw ReportError("a report on the \"Screen\" device is shown in a preview window");
}

} // namespace korax::report
