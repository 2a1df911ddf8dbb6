/*
 * Paints the search icon in code, once in blue and brown and once in grey; QPixmap needs a
 * QGuiApplication, so the icon cannot be made before one exists.
 */
#include "magnifierimage.h"

#include <QPainter>
#include <QPixmap>

namespace korax::lookup {

namespace {

QPixmap drawMagnifier(const QColor &lens, const QColor &handle)
{
    QPixmap image(16, 16);
    // A new pixmap has undefined content until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The handle goes first, so the lens painted afterwards laps over its rounded inner end.
    painter.setPen(QPen(handle, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
    painter.setPen(QPen(lens.darker(160), 1.5));
    painter.setBrush(lens);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return image;
}

} // namespace

QIcon magnifierIcon()
{
    QIcon icon;
    icon.addPixmap(drawMagnifier(QColor(0xa8, 0xd8, 0xf0), QColor(0x60, 0x40, 0x20)), QIcon::Normal);
    icon.addPixmap(drawMagnifier(QColor(0xd0, 0xd0, 0xd0), QColor(0x90, 0x90, 0x90)),
                   QIcon::Disabled);
    return icon;
}

} // namespace korax::lookup
