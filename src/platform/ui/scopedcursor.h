#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace korax::ui {

enum class CursorKind { Hourglass, SqlWait, DatabaseWait };

// Shows a wait cursor for its lifetime, application-wide or on one window;
// the previous cursor comes back also when the work in between throws.
class ScopedCursor
{
public:
    explicit ScopedCursor(CursorKind kind = CursorKind::Hourglass);
    ScopedCursor(QWidget *window, CursorKind kind);
    ~ScopedCursor();
    ScopedCursor(const ScopedCursor &) = delete;
    ScopedCursor &operator=(const ScopedCursor &) = delete;

    static QCursor cursorFor(CursorKind kind);

private:
    bool m_override = false;
    QPointer<QWidget> m_window;
    bool m_windowHadCursor = false;
    QCursor m_previous;
};

} // namespace korax::ui
