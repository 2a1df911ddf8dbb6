#pragma once

#include "band.h"
#include "columnlayout.h"
#include "datasource.h"
#include "group.h"
#include "pagesetup.h"

#include <QDir>
#include <QString>
#include <functional>
#include <vector>

namespace korax::report {

enum class DeviceType { Screen, Printer, PdfFile };

QString deviceTypeName(DeviceType type);     // "Screen", "Printer", "PDFFile"
DeviceType deviceTypeFromName(const QString &name); // throws std::invalid_argument

// A banded report: page, bands, groups and the pipeline it reads. Plain data; the
// layout engine reads it and runs its events.
struct Report
{
    QString name;
    QString documentName = QStringLiteral("Report");
    DeviceType deviceType = DeviceType::Screen;
    // The file a "PDFFile" device writes, and the default of print to file.
    QString textFileName;
    // The user confirmed replacing textFileName: a read-only file there is replaced too.
    bool replaceReadOnlyFile = false;
    bool allowPrintToFile = false;
    bool showPrintDialog = true;
    PageSetup page;
    DataSource *pipeline = nullptr; // not owned

    Band title{BandKind::Title};
    Band pageHeader{BandKind::PageHeader};
    Band columnHeader{BandKind::ColumnHeader};
    Band detail{BandKind::Detail};
    Band columnFooter{BandKind::ColumnFooter};
    Band summary{BandKind::Summary};
    Band pageFooter{BandKind::PageFooter};
    std::vector<Group> groups; // outermost first
    ColumnLayout columns;

    // Runs when the report starts, before the first band.
    std::function<void()> beforePrint;

    // "<Documents>/Report.pdf".
    static QString defaultFileName();

    // Searches this report's bands (not sub-reports); nullptr when absent.
    Element *findElement(const QString &elementName);
    // Throws std::out_of_range when no element has that name.
    void setElementVisible(const QString &elementName, bool visible);
    Band *findBand(const QString &bandName);

    std::vector<Band *> bands();
};

} // namespace korax::report
