#pragma once

#include "cellglyphs.h"

#include <QByteArray>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>

class QStyleOptionHeaderV2;

namespace korax::ui {

// A header view whose plain section titles are drawn as glyph runs, where the
// style's label would put them: the section itself is still the style's. The
// grid's headers are repainted with every new set of rows, and the style's
// label runs the whole text engine for each title. Titles that need the engine
// (icons, marks, text that does not fit) go through the style as before.
class GlyphHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit GlyphHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    // A section without a label, drawn by the style once per look and kept:
    // the style builds each one from gradients and colour sums, and a screen
    // of rows repaints a marker section per row.
    void drawBareSection(QPainter *painter, const QStyleOptionHeaderV2 &option) const;

    mutable CellGlyphs m_glyphs;
    mutable QHash<QByteArray, QPixmap> m_sections;
};

} // namespace korax::ui
