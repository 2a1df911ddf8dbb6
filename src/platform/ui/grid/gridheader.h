#pragma once

#include "glyphheaderview.h"

#include <QHash>
#include <QSize>
#include <QString>

namespace korax::ui {

// The title row of a data grid: bold titles that act as buttons, the one
// under the mouse drawn raised (hot-tracking).
class GridHeader : public GlyphHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget *parent = nullptr);

    // The section under the mouse, or -1.
    int hotSection() const { return m_hot; }
    void setHotTracking(bool on);
    bool hotTracking() const { return m_hotTracking; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // A plain title measured once per text: a search keeps the titles, yet the
    // grid asks for their sizes again after every new set of rows.
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHot(int section);
    void forgetTitleSizesOn(const QEvent *event);

    mutable QHash<QString, QSize> m_titleSizes; // for the current font and style
    int m_hot = -1;
    bool m_hotTracking = true;
};

} // namespace korax::ui
