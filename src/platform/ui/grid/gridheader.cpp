#include "gridheader.h"

#include <QMouseEvent>
#include <QPainter>

namespace korax::ui {

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSectionsClickable(true);
    setHighlightSections(false);
    setMouseTracking(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::setHotTracking(bool on)
{
    m_hotTracking = on;
    if (!on)
        setHot(-1);
}

void GridHeader::setHot(int section)
{
    if (section == m_hot)
        return;
    const int old = m_hot;
    m_hot = section;
    if (old >= 0)
        updateSection(old);
    if (section >= 0)
        updateSection(section);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (m_hotTracking && sectionsClickable())
        setHot(logicalIndexAt(event->position().toPoint()));
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::leaveEvent(QEvent *event)
{
    setHot(-1);
    QHeaderView::leaveEvent(event);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != m_hot)
        return;
    // The hot title: a light wash and an underline, as a button under the mouse.
    painter->save();
    QColor wash = palette().color(QPalette::Highlight);
    wash.setAlpha(40);
    painter->fillRect(rect.adjusted(1, 1, -1, -1), wash);
    painter->setPen(palette().color(QPalette::Highlight));
    painter->drawLine(rect.bottomLeft() + QPoint(1, -1), rect.bottomRight() + QPoint(-1, -1));
    painter->restore();
}

} // namespace korax::ui
