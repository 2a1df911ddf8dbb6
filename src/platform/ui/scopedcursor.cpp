#include "scopedcursor.h"

#include <QGuiApplication>

namespace korax::ui {

QCursor ScopedCursor::cursorFor(CursorKind kind)
{
    // SQL and database waits leave the pointer usable for other windows.
    return QCursor(kind == CursorKind::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
}

ScopedCursor::ScopedCursor(CursorKind kind)
    : m_override(true)
{
    QGuiApplication::setOverrideCursor(cursorFor(kind));
}

ScopedCursor::ScopedCursor(QWidget *window, CursorKind kind)
    : m_window(window)
{
    if (!window) {
        m_override = true;
        QGuiApplication::setOverrideCursor(cursorFor(kind));
        return;
    }
    m_windowHadCursor = window->testAttribute(Qt::WA_SetCursor);
    m_previous = window->cursor();
    window->setCursor(cursorFor(kind));
}

ScopedCursor::~ScopedCursor()
{
    if (m_override) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (m_window.isNull())
        return;
    if (m_windowHadCursor)
        m_window->setCursor(m_previous);
    else
        m_window->unsetCursor();
}

} // namespace korax::ui
