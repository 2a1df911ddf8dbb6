/*
 * Reads SQL statements from compiled-in resources, as lines or as one string.
 */
#include "errorsql.h"

#include <QFile>

#include <stdexcept>

// The resources are compiled into this static library; nothing registers them before use.
static void initErrorResources()
{
    Q_INIT_RESOURCE(Errors);
}

QStringList errorSqlLines(const QString &fileName)
{
    initErrorResources();
    QFile file(QStringLiteral(":/errors/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing SQL resource " + fileName.toStdString());
    QString text = QString::fromUtf8(file.readAll());
    // Otherwise split would add an empty last line: "a\nb\n" gives "a" and "b".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString errorSqlJoined(const QString &fileName)
{
    // Words on neighbouring lines run together unless a line brings its own space.
    return errorSqlLines(fileName).join(QString());
}
