#include "sqlresource.h"

#include <QFile>

#include <stdexcept>

// The resources are compiled into this static library; nothing registers them before use.
static void initReportResources()
{
    Q_INIT_RESOURCE(RSumarioInventarioFisico);
}

QStringList reportSqlLines(const QString &fileName)
{
    initReportResources();
    QFile file(QStringLiteral(":/reports/RSumarioInventarioFisico/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing SQL resource " + fileName.toStdString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}
