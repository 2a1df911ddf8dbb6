/*
 * Paints the two dialog pictures with QPainter from fixed sizes and colours, so every call returns
 * a new pixmap with the same content. Later strokes cover earlier ones, which makes the order of
 * drawing matter.
 */
#include "erroartwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace korax::errors {

namespace {

const QColor kBandTop(0x1c, 0x3f, 0x94);
const QColor kBandBottom(0x3a, 0x6f, 0xc9);
const QColor kFrame(0x1c, 0x3f, 0x94);
const QColor kDisc(0x12, 0x2b, 0x6e);

} // namespace

QPixmap erroBackground()
{
    const QSize size(479, 209);
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // A third of the face, ending just short of the message's left edge.
    const int band = size.width() / 3 - 12;
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, kBandTop);
    fill.setColorAt(1, kBandBottom);
    painter.fillRect(QRect(0, 0, band, size.height()), fill);
    // A soft curve where the band meets the face.
    QPainterPath edge;
    // With band at 479 / 3 - 12 = 147, the curve runs from x 147 at the top to 153 at the bottom,
    // bulging right and then left.
    edge.moveTo(band, 0);
    edge.cubicTo(band + 14, size.height() / 3.0, band - 10, size.height() * 2 / 3.0, band + 6, size.height());
    edge.lineTo(band, size.height());
    edge.closeSubpath();
    painter.fillPath(edge, kBandBottom);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    for (int y = 18; y < size.height(); y += 18)
        painter.drawLine(QPointF(8, y), QPointF(band - 12, y));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the - 1: 478 by 208
    // frames all 479 by 209 pixels.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    return picture;
}

QPixmap erroIcon()
{
    const QSize size(48, 49);
    QPixmap picture(size);
    // A new pixmap has undefined content, so it is cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDisc);
    painter.drawEllipse(QRectF(1, 1.5, 46, 46));

    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(20.5, 9, 7, 21), 3, 3);
    painter.drawEllipse(QRectF(20, 33.5, 8, 8));
    return picture;
}

} // namespace korax::errors
