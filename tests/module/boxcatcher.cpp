/*
 * Polls every 20 ms from the event loop for a visible modal window and answers it, so that a test
 * waiting inside a modal call can go on.
 */
#include "boxcatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

BoxCatcher::BoxCatcher()
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &BoxCatcher::answer);
    m_timer.start();
}

void BoxCatcher::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // The text is taken before the key press dismisses the box.
        m_texts.append(box->text());
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    m_texts.append(QStringLiteral("window: ") + modal->windowTitle());
    modal->close();
}
