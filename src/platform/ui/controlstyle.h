#pragma once

#include <QColor>
#include <QFont>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace korax::ui {

// The look of the module's controls. A Designer .ui names a look through the
// dynamic property "koraxStyle" and applyControlStyles() gives it:
//   speedButton   flat tool button, image above the caption, bold navy, takes no focus
//   toolBarPanel  white strip (the tool bar and its panels)
//   boldNavy      bold navy caption (labels)
//   bevelBottom   a line along the bottom edge
// Labels size themselves to their caption (as the toolkit's auto-size labels)
// unless they carry "koraxAutoSize" false.

// "MS Sans Serif" and "Tahoma" are drawn with Liberation Sans, at the same size.
void installFontSubstitutes();
// "MS Sans Serif" at height -11 (8 points on a 96-dpi screen).
QFont windowFont();
QColor navy();

void styleSpeedButton(QToolButton *button);
void styleToolBarPanel(QWidget *panel);
void styleBoldNavy(QWidget *control);
void styleBevelBottom(QFrame *bevel);
// Width a label needs to show its caption whole.
int captionWidth(const QLabel *label);
// An auto-size label: its designed box, widened when the caption needs more, keeping its
// anchor (a right-aligned label keeps its right edge and grows to the left). Call again
// after changing the caption.
void autoSizeLabel(QLabel *label);

void applyControlStyles(QWidget *root);

} // namespace korax::ui
