#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A print queue of its own on the tests' print server (scripts/cupsserver; CUPS_SERVER names
// it): the generic PDF driver with Letter as its default paper, writing to a file, removed
// with the object. Each test has its own, so tests running at once never read another's job.
class TestQueue
{
public:
    // Why no queue can be had ("" when one can): no server named by CUPS_SERVER.
    static QString unavailableReason();

    explicit TestQueue(const QString &tag);
    ~TestQueue();
    TestQueue(const TestQueue &) = delete;
    TestQueue &operator=(const TestQueue &) = delete;

    QString name() const { return m_name; }
    // What the driver wrote for the last job that completed.
    QString outputFile() const;

    void stop();    // cupsdisable
    void refuse();  // cupsreject

    // The jobs the queue has had, completed or not.
    int jobCount() const;
    // Waits until the queue's newest job is done; its id, 0 when there is none.
    int waitForLastJob() const;
    // The document as the server spooled it.
    QByteArray spooledDocument(int job) const;
    // The job's attributes as text ("copies" -> "2").
    QMap<QString, QString> jobAttributes(int job) const;

private:
    QString m_name;
};

// A command's standard output; fails the test when it does not end with 0.
QString runTool(const QString &program, const QStringList &arguments);
