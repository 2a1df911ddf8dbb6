#include "gridheader.h"

#include <QMouseEvent>
#include <QPainter>

namespace korax::ui {

GridHeader::GridHeader(QWidget *parent)
    : GlyphHeaderView(Qt::Horizontal, parent)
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

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *titles = model();
    // Icons, fonts of their own and sort marks change a title's size: measured each time.
    if (!titles || isSortIndicatorShown()
        || titles->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid()
        || titles->headerData(logicalIndex, orientation(), Qt::FontRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString title = titles->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const auto known = m_titleSizes.constFind(title);
    if (known != m_titleSizes.cend())
        return *known;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (m_titleSizes.size() >= 256) // grids that open statement after statement
        m_titleSizes.clear();
    m_titleSizes.insert(title, size);
    return size;
}

void GridHeader::forgetTitleSizesOn(const QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_titleSizes.clear();
}

// A new font or style reaches the viewport first, and there the header measures
// its sections again: the sizes are forgotten before that, on either path.
bool GridHeader::event(QEvent *event)
{
    forgetTitleSizesOn(event);
    return QHeaderView::event(event);
}

bool GridHeader::viewportEvent(QEvent *event)
{
    forgetTitleSizesOn(event);
    return QHeaderView::viewportEvent(event);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    GlyphHeaderView::paintSection(painter, rect, logicalIndex);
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
