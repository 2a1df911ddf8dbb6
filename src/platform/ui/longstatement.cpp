#include "longstatement.h"

#include "scopedcursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace korax::ui {

namespace {

// A statement shorter than this passes unnoticed: no cursor flicker, no pumping.
constexpr qint64 kShowAfterMs = 300;
// How often a long statement lets the windows paint and reads the keyboard.
constexpr qint64 kAnswerEveryMs = 50;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// One long run of statements: from the first that lasts until the event loop
// takes over again.
class LongRun : public QObject
{
public:
    explicit LongRun(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
        m_clock.start();
    }

    ~LongRun() override
    {
        if (m_cursor)
            qApp->removeEventFilter(this);
    }

    void answer(const std::function<void()> &cancel)
    {
        m_cancel = cancel;
        // Statements run back to back without an event loop in between: a pause
        // in the calls means the last one ended, and the next starts afresh.
        if (m_sinceCall.isValid() && m_sinceCall.elapsed() > kShowAfterMs) {
            m_clock.start();
            m_cancelled = false;
        }
        m_sinceCall.start();
        if (m_clock.elapsed() < kShowAfterMs)
            return;
        if (!m_cursor) {
            // The wait cursor and the input filter come and go together.
            m_cursor.emplace(CursorKind::Hourglass);
            qApp->installEventFilter(this);
        }
        if (m_lastAnswer.isValid() && m_lastAnswer.elapsed() < kAnswerEveryMs)
            return;
        m_lastAnswer.start();
        // Timers stay out: the work they start (a page laid out in the background,
        // a grid's delayed layout) would use the connection that is busy now.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && !m_cancelled && m_cancel) {
            m_cancelled = true;
            m_cancel();
        }
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    std::function<void()> m_cancel;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceCall;
    QElapsedTimer m_lastAnswer;
    std::optional<ScopedCursor> m_cursor;
    bool m_cancelled = false;
};

LongRun *s_run = nullptr;

void endRun()
{
    delete s_run;
    s_run = nullptr;
}

} // namespace

void answerDuringStatement(const std::function<void()> &cancel)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!s_run) {
        s_run = new LongRun(cancel);
        // A real timer, not a queued call: it fires once control is back in an
        // event loop, never inside the answering below.
        QTimer::singleShot(1, app, &endRun);
    }
    s_run->answer(cancel);
}

} // namespace korax::ui
