#pragma once

// What the lookup benchmarks share: thread CPU time, the median of runs, and a
// probe that calls back once a grid has painted rows.

#include <QAbstractItemView>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

// CPU time of this thread: loading, painting and the server all run on it, and
// other programs on a shared machine do not count.
inline double now()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Calls back once a paint of the view's rows has been handled (armed once per arm()).
class PaintProbe : public QObject
{
public:
    PaintProbe(QAbstractItemView *view, std::function<void()> painted)
        : m_view(view), m_painted(std::move(painted))
    {
        view->viewport()->installEventFilter(this);
    }
    void arm() { m_armed = true; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_armed && event->type() == QEvent::Paint && m_view->model()->rowCount() > 0) {
            m_armed = false;
            QTimer::singleShot(0, this, [this] { m_painted(); });
        }
        return false;
    }

private:
    QAbstractItemView *m_view;
    std::function<void()> m_painted;
    bool m_armed = false;
};

} // namespace bench
