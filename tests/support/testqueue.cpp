#include "testqueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <unistd.h>

namespace {

QString cupsDir()
{
    return qEnvironmentVariable("KORAX_CUPS_DIR");
}

} // namespace

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString TestQueue::unavailableReason()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || cupsDir().isEmpty())
        return QStringLiteral("no print server: CUPS_SERVER is not set (run under scripts/cupsserver run; "
                              "scripts/test does)");
    return {};
}

TestQueue::TestQueue(const QString &tag)
    : m_name(QStringLiteral("zq%1-%2").arg(getpid()).arg(tag))
{
    runTool(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), m_name, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file://") + outputFile(), QStringLiteral("-P"),
             QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"), QStringLiteral("-o"),
             QStringLiteral("PageSize=Letter"), QStringLiteral("-o"), QStringLiteral("media-default=Letter")});
}

TestQueue::~TestQueue()
{
    QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_name});
}

QString TestQueue::outputFile() const
{
    return QDir(cupsDir()).filePath(QStringLiteral("out/") + m_name + QStringLiteral(".pdf"));
}

void TestQueue::stop()
{
    runTool(QStringLiteral("cupsdisable"), {m_name});
}

void TestQueue::refuse()
{
    runTool(QStringLiteral("cupsreject"), {m_name});
}

int TestQueue::jobCount() const
{
    cups_job_t *jobs = nullptr;
    const QByteArray name = m_name.toUtf8();
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return std::max(0, count);
}

int TestQueue::waitForLastJob() const
{
    const QByteArray name = m_name.toUtf8();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
        int id = 0;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id > id) {
                id = jobs[i].id;
                state = jobs[i].state;
            }
        }
        cupsFreeJobs(count, jobs);
        if (id == 0 || state >= IPP_JSTATE_STOPPED)
            return id;
        QThread::msleep(100);
    }
    ADD_FAILURE() << "the job on " << m_name.toStdString() << " did not end";
    return 0;
}

QByteArray TestQueue::spooledDocument(int job) const
{
    QFile file(QDir(cupsDir()).filePath(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no spooled document " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}

QMap<QString, QString> TestQueue::jobAttributes(int job) const
{
    QMap<QString, QString> result;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(job).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a))
            continue;
        char text[1024];
        ippAttributeString(a, text, sizeof text);
        result.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(text));
    }
    ippDelete(response);
    return result;
}
