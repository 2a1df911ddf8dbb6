#pragma once

// Memory figures of this process from /proc/self/status, in megabytes.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

inline double statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The peak resident size of this program's own memory. Unlike getrusage's maxrss it
// starts again at exec: a child started from a large parent does not report the
// parent's pages, which fork lent it for a moment.
inline double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

inline double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

} // namespace bench
