#include "cupsqueue.h"

#include <QFile>
#include <QStringList>

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>
#include <memory>

namespace korax::report::cups {
namespace {

// Long enough for a busy server on the network, short enough that a gone one is told soon.
constexpr int kConnectMs = 10000;

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// `queue` names the queue the connection is for, in the fault.
Connection connectToServer(const QString &queue = QString())
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectMs, nullptr);
    if (!http)
        throw QueueError(Fault::ServerGone, queue, QString::fromUtf8(cupsServer()));
    return Connection(http);
}

bool isConnectionFault(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

QString option(const cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// A stopped queue holds the job until someone starts it again; one that refuses jobs says so
// only when the job is created. Both are told before a page is sent.
void checkQueue(http_t *http, const QString &queue)
{
    const QByteArray name = queue.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr);
    if (!dest) {
        if (isConnectionFault(cupsLastError()))
            throw QueueError(Fault::ServerGone, queue, lastError());
        throw QueueError(Fault::NoSuchQueue, queue, lastError());
    }
    const QString state = option(dest, "printer-state");
    const QString accepting = option(dest, "printer-is-accepting-jobs");
    const QString reasons = option(dest, "printer-state-reasons");
    cupsFreeDests(1, dest);
    if (accepting.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        throw QueueError(Fault::NotAccepting, queue, reasons);
    if (state == QLatin1String("5"))
        throw QueueError(Fault::Stopped, queue, reasons);
}

class Options
{
public:
    ~Options() { cupsFreeOptions(m_count, m_options); }
    void add(const char *name, const QString &value)
    {
        m_count = cupsAddOption(name, value.toUtf8().constData(), m_count, &m_options);
    }
    int count() const { return m_count; }
    cups_option_t *options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t *m_options = nullptr;
};

void fillOptions(Options &out, const JobOptions &options)
{
    out.add("copies", QString::number(std::max(1, options.copies)));
    out.add("multiple-document-handling", options.collate
                                              ? QStringLiteral("separate-documents-collated-copies")
                                              : QStringLiteral("separate-documents-uncollated-copies"));
    if (options.fromPage > 1 || options.toPage > 0) {
        const QString to = options.toPage > 0 ? QString::number(options.toPage) : QString();
        out.add("page-ranges", QString::number(std::max(1, options.fromPage)) + QLatin1Char('-') + to);
    }
    // The report's own paper, whatever the queue's default; its layout fills the sheet.
    if (!options.media.isEmpty())
        out.add("media", options.media);
    out.add("orientation-requested", QString::number(options.landscape ? IPP_ORIENT_LANDSCAPE
                                                                       : IPP_ORIENT_PORTRAIT));
    out.add("print-scaling", QStringLiteral("none"));
    out.add("fit-to-page", QStringLiteral("false"));
}

} // namespace

QueueError::QueueError(Fault fault, QString queue, QString detail)
    : std::runtime_error(("print queue " + queue + ": " + detail).toStdString())
    , m_fault(fault), m_queue(std::move(queue)), m_detail(std::move(detail))
{
}

QList<Queue> queues()
{
    const Connection http = connectToServer();
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    if (count == 0 && isConnectionFault(cupsLastError()))
        throw QueueError(Fault::ServerGone, QString(), lastError());
    QList<Queue> list;
    for (int i = 0; i < count; ++i) {
        // An instance (queue/instance) is a set of saved options, not another printer.
        if (dests[i].instance)
            continue;
        list.append({QString::fromUtf8(dests[i].name), option(&dests[i], "printer-info"),
                     dests[i].is_default != 0});
    }
    cupsFreeDests(count, dests);
    std::sort(list.begin(), list.end(), [](const Queue &a, const Queue &b) { return a.name < b.name; });
    return list;
}

void checkQueue(const QString &queue)
{
    const Connection http = connectToServer(queue);
    checkQueue(http.get(), queue);
}

QString mediaForSize(int widthMicrons, int heightMicrons)
{
    // PWG sizes are in hundredths of a millimetre; the lookup allows for the rounding of
    // sizes given in other units.
    const int shortSide = std::min(widthMicrons, heightMicrons) / 10;
    const int longSide = std::max(widthMicrons, heightMicrons) / 10;
    if (pwg_media_t *media = pwgMediaForSize(shortSide, longSide))
        return QString::fromUtf8(media->pwg);
    return QString();
}

int submitPdf(const QString &queue, const QString &title, const QString &pdfPath, const JobOptions &options)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        throw QueueError(Fault::Refused, queue, file.errorString());

    const Connection http = connectToServer(queue);
    checkQueue(http.get(), queue);

    Options jobOptions;
    fillOptions(jobOptions, options);
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(http.get(), name.constData(), jobTitle.constData(), jobOptions.count(),
                                  jobOptions.options());
    if (job <= 0) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            throw QueueError(Fault::NotAccepting, queue, lastError());
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            throw QueueError(Fault::NoSuchQueue, queue, lastError());
        throw QueueError(isConnectionFault(status) ? Fault::ServerGone : Fault::Refused, queue, lastError());
    }

    // From here a fault leaves a job on the server: cancel it, on a connection of its own,
    // since the one in use may be in the middle of a request.
    auto cancel = [&] {
        try {
            const Connection other = connectToServer(queue);
            cupsCancelJob2(other.get(), name.constData(), job, 0);
        } catch (const QueueError &) {
            // A server that is gone keeps no half-sent document either.
        }
    };

    if (cupsStartDocument(http.get(), name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString detail = lastError();
        cancel();
        throw QueueError(Fault::Refused, queue, detail);
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0) {
            const QString detail = file.errorString();
            cancel();
            throw QueueError(Fault::Refused, queue, detail);
        }
        if (read == 0)
            break;
        if (cupsWriteRequestData(http.get(), chunk.constData(), size_t(read)) != HTTP_STATUS_CONTINUE) {
            const QString detail = lastError();
            cancel();
            throw QueueError(Fault::ServerGone, queue, detail);
        }
    }
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_CONFLICTING) {
        const ipp_status_t status = cupsLastError();
        const QString detail = lastError();
        cancel();
        throw QueueError(isConnectionFault(status) ? Fault::ServerGone : Fault::Refused, queue, detail);
    }
    return job;
}

} // namespace korax::report::cups
