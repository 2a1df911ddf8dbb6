#include "glyphheaderview.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeaderV2>

namespace korax::ui {

GlyphHeaderView::GlyphHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

void GlyphHeaderView::drawBareSection(QPainter *painter, const QStyleOptionHeaderV2 &option) const
{
    if (!option.text.isEmpty() || !option.icon.isNull() || option.sortIndicator != QStyleOptionHeader::None
        || !painter->transform().isIdentity() || style()->inherits("QStyleSheetStyle")) {
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    // Everything of the option a bare section's look can depend on.
    const qint64 fields[] = {option.rect.width(), option.rect.height(), qint64(option.state),
                             option.position, option.selectedPosition, option.orientation,
                             option.direction, option.isSectionDragTarget, qint64(option.palette.cacheKey()),
                             qint64(ratio * 1000), qint64(reinterpret_cast<quintptr>(style()))};
    const QByteArray key(reinterpret_cast<const char *>(fields), sizeof fields);
    auto known = m_sections.constFind(key);
    if (known == m_sections.cend()) {
        if (m_sections.size() >= 64)
            m_sections.clear();
        QPixmap picture(option.rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QStyleOptionHeaderV2 atOrigin = option;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter pictured(&picture);
        pictured.setFont(painter->font());
        style()->drawControl(QStyle::CE_Header, &atOrigin, &pictured, this);
        pictured.end();
        known = m_sections.insert(key, picture);
    }
    painter->drawPixmap(option.rect.topLeft(), *known);
}

void GlyphHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The option as QHeaderView::paintSection builds it.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    const QBrush button = option.palette.brush(QPalette::Button);
    const QBrush window = option.palette.brush(QPalette::Window);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QPointF brushOrigin = painter->brushOrigin();
    if (option.palette.brush(QPalette::Button) != button || option.palette.brush(QPalette::Window) != window)
        painter->setBrushOrigin(option.rect.topLeft());

    const QString title = option.text;
    // A style sheet may give labels fonts and colours of their own.
    const bool plain = option.icon.isNull() && !option.state.testFlag(QStyle::State_On)
                       && !style()->inherits("QStyleSheetStyle");
    if (plain)
        option.text.clear();
    // The common style leaves the painter clipped to nothing after a header section
    // when it had no clip before: what is drawn next must not inherit that.
    painter->save();
    drawBareSection(painter, option);
    painter->restore();
    if (plain && !title.isEmpty()) {
        // The style's label: its rectangle, its alignment, the button text colour.
        QStyleOptionHeaderV2 label = option;
        label.text = title;
        label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
        const QPen pen = painter->pen();
        painter->setPen(QPen(label.palette.brush(QPalette::ButtonText), pen.widthF()));
        const bool drawn = label.rect.isValid()
                           && m_glyphs.drawAligned(*painter, painter->font(), label.rect, label.textAlignment,
                                                   label.direction, title);
        painter->setPen(pen);
        if (!drawn && label.rect.isValid()) {
            painter->save();
            painter->setClipRect(option.rect);
            style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
            painter->restore();
        }
    }
    painter->setBrushOrigin(brushOrigin);
}

} // namespace korax::ui
