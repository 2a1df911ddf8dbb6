#include "gridfooter.h"

#include <QHeaderView>
#include <QPainter>

namespace korax::ui {

GridFooter::GridFooter(QHeaderView *header, QWidget *parent)
    : QWidget(parent), m_header(header)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::setTexts(const QHash<int, QString> &textsByColumn)
{
    m_texts = textsByColumn;
    update();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    const int offset = m_header->x();
    // A total scrolled out to the left stays out of the row indicator's room.
    painter.setClipRect(QRect(offset, 0, width() - offset, height()));
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const int column = it.key();
        if (m_header->isSectionHidden(column))
            continue;
        const QRect cell(offset + m_header->sectionViewportPosition(column), 0,
                         m_header->sectionSize(column), height());
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

} // namespace korax::ui
