/*
 * Paints the multiple-selection button images with QPainter on transparent 20 by 20 pixmaps and
 * wraps each in a QIcon. The public functions at the end pick a picture, and the helpers build it
 * from a shared canvas, box and arc routine. Nothing is cached, so each call paints afresh.
 * QPixmap needs a running QGuiApplication, so none of this may be called before one exists.
 */
#include "selectionimages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <cmath>

namespace korax::lookup {

namespace {

constexpr int kSize = 20;

void drawBox(QPainter &painter, const QRectF &box, bool ticked)
{
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    if (!ticked)
        return;
    painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.5);
    tick.lineTo(box.left() + box.width() * 0.45, box.top() + box.height() * 0.75);
    tick.lineTo(box.left() + box.width() * 0.85, box.top() + box.height() * 0.2);
    // drawPath fills an open path as if it were closed, so the white brush left from the box would
    // fill the tick's inside.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

QPixmap canvas()
{
    QPixmap image(kSize, kSize);
    // A new pixmap's pixels are undefined until filled.
    image.fill(Qt::transparent);
    return image;
}

QPixmap fourBoxes(bool ticked)
{
    QPixmap image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Boxes run from 1.5 to 8.5 and from 11.5 to 18.5; the half pixels put the 1-wide outline on
    // whole pixels.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            drawBox(painter, QRectF(1.5 + col * 10, 1.5 + row * 10, 7, 7), ticked);
    return image;
}

void drawArrow(QPainter &painter, const QRectF &circle, int startAngle, bool headAtEnd)
{
    painter.setPen(QPen(QColor(0x20, 0x40, 0xa0), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const int span = 120 * 16;
    painter.drawArc(circle, startAngle * 16, span);
    // The head sits at the arc's end, pointing along it.
    const double end = qDegreesToRadians(double(startAngle) + (headAtEnd ? 120 : 0));
    const QPointF c = circle.center();
    // Angles run counter-clockwise while y grows downwards, hence the minus: an arc from 30 ends
    // at 150 degrees, at about (2.64, 5.75) in the 17-wide circle.
    const QPointF tip(c.x() + circle.width() / 2 * std::cos(end), c.y() - circle.height() / 2 * std::sin(end));
    painter.setBrush(QColor(0x20, 0x40, 0xa0));
    painter.drawEllipse(tip, 1.3, 1.3);
}

QPixmap invertImage()
{
    QPixmap image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(1.5, 1.5, kSize - 3, kSize - 3);
    drawArrow(painter, circle, 30, true);
    drawArrow(painter, circle, 210, true);
    drawBox(painter, QRectF(3.5, 6.5, 6, 6), true);
    drawBox(painter, QRectF(10.5, 6.5, 6, 6), false);
    return image;
}

QIcon iconOf(const QPixmap &image)
{
    QIcon icon;
    icon.addPixmap(image, QIcon::Normal);
    return icon;
}

} // namespace

QIcon selectAllIcon()
{
    return iconOf(fourBoxes(true));
}

QIcon selectNoneIcon()
{
    return iconOf(fourBoxes(false));
}

QIcon invertSelectionIcon()
{
    return iconOf(invertImage());
}

} // namespace korax::lookup
