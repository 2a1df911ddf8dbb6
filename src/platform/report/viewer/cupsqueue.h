#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace korax::report::cups {

// A print queue of the print server (CUPS_SERVER, ~/.cups/client.conf or the local one).
struct Queue
{
    QString name;
    QString description; // "printer-info"; may be empty
    bool isDefault = false;
};

// Why a job did not reach a queue. The printing layer words it for the user.
enum class Fault {
    ServerGone,   // no print server answers
    NoSuchQueue,  // the queue is not on the server (any more)
    Stopped,      // the queue is stopped: a job would wait there
    NotAccepting, // the queue refuses jobs
    Refused,      // the server refused the job or its document; detail says why
};

class QueueError : public std::runtime_error
{
public:
    QueueError(Fault fault, QString queue, QString detail);
    Fault fault() const { return m_fault; }
    const QString &queue() const { return m_queue; }
    const QString &detail() const { return m_detail; }

private:
    Fault m_fault;
    QString m_queue;
    QString m_detail;
};

// The queues in name order; empty when there are none. Throws QueueError(ServerGone) when
// no server answers.
QList<Queue> queues();

// The job's options: the dialog's choices and the report's own paper.
struct JobOptions
{
    int copies = 1;
    bool collate = true;
    int fromPage = 1; // 1-based; toPage 0: to the end
    int toPage = 0;
    QString media;    // an IPP media name, "iso_a4_210x297mm"
    bool landscape = false;
};

// The media name of a sheet given in microns, portrait or landscape alike; empty for sizes
// no name describes.
QString mediaForSize(int widthMicrons, int heightMicrons);

// Throws QueueError when the queue is missing, stopped or refuses jobs, or no server answers.
void checkQueue(const QString &queue);

// Sends a PDF document as one job: the page is never scaled to another paper. Checks the
// queue first, so a stopped queue keeps no job. A job whose document did not arrive whole
// is cancelled. Returns the job's id; throws QueueError.
int submitPdf(const QString &queue, const QString &title, const QString &pdfPath,
              const JobOptions &options);

} // namespace korax::report::cups
