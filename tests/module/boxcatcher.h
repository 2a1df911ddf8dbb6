#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the modal windows that come up while it lives, as a user would: a message box is
// read and answered with Enter, any other modal window is noted by its caption and closed.
// Windows shown by the loaded module are ordinary Qt windows of this process, so they are
// found among the application's modal widgets.
class BoxCatcher : public QObject
{
public:
    BoxCatcher();

    // Message box texts, and "window: <caption>" for other modal windows, in order.
    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    void answer();

    QTimer m_timer;
    QStringList m_texts;
};
