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
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts.append(box->text());
    QTest::keyClick(box, Qt::Key_Return);
}
