#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the message boxes that come up while it lives, as a user would: it reads the text
// and presses Enter on the box. Boxes shown by the loaded module are ordinary Qt windows of
// this process, so they are found among the application's modal widgets.
class BoxCatcher : public QObject
{
public:
    BoxCatcher();

    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    void answer();

    QTimer m_timer;
    QStringList m_texts;
};
