#include "report.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace korax::report {

QString deviceTypeName(DeviceType type)
{
    switch (type) {
    case DeviceType::Screen: return QStringLiteral("Screen");
    case DeviceType::Printer: return QStringLiteral("Printer");
    case DeviceType::PdfFile: return QStringLiteral("PDFFile");
    }
    return {};
}

DeviceType deviceTypeFromName(const QString &name)
{
    for (DeviceType type : {DeviceType::Screen, DeviceType::Printer, DeviceType::PdfFile}) {
        if (deviceTypeName(type).compare(name, Qt::CaseInsensitive) == 0)
            return type;
    }
    throw std::invalid_argument("unknown report device: " + name.toStdString());
}

QString Report::defaultFileName()
{
    // A new account or a server often has no documents folder; the dialog must not offer a
    // path it then refuses.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Report.pdf"));
}

std::vector<Band *> Report::bands()
{
    std::vector<Band *> all{&title, &pageHeader, &columnHeader, &detail,
                            &columnFooter, &summary, &pageFooter};
    for (Group &group : groups) {
        all.push_back(&group.header);
        all.push_back(&group.footer);
    }
    return all;
}

Element *Report::findElement(const QString &elementName)
{
    for (Band *band : bands()) {
        for (Element &element : band->elements) {
            if (elementBase(element).name == elementName)
                return &element;
        }
    }
    return nullptr;
}

void Report::setElementVisible(const QString &elementName, bool visible)
{
    Element *element = findElement(elementName);
    if (!element)
        throw std::out_of_range("report has no element " + elementName.toStdString());
    elementBase(*element).visible = visible;
}

Band *Report::findBand(const QString &bandName)
{
    for (Band *band : bands()) {
        if (band->name == bandName)
            return band;
    }
    return nullptr;
}

} // namespace korax::report
