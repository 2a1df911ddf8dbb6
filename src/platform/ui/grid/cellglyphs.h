#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace korax::ui {

// One line of a cell's text as glyphs of the cell's font, placed from the font's
// advances without running the text engine. Grid text is plain (numbers, dates,
// codes, names) and a screen of it is laid out on every search and scroll; the
// text engine's shaping is most of that cost. Text that needs shaping (marks,
// joining scripts, control characters, characters the font lacks) is refused and
// left to QPainter::drawText.
class CellGlyphs
{
public:
    // Lays text out in font; false when the text needs the text engine.
    bool layOut(const QFont &font, const QString &text);

    // The advance of the laid-out text, in pixels.
    qreal width() const { return m_width; }

    // Draws the laid-out glyphs with their baseline starting at origin.
    void draw(QPainter &painter, const QPointF &origin) const;

private:
    QFont m_font;
    bool m_haveFont = false;
    QRawFont m_raw;
    QList<quint32> m_glyphs;
    QList<QPointF> m_advances;
    QList<QPointF> m_positions;
    qreal m_width = 0;
};

} // namespace korax::ui
