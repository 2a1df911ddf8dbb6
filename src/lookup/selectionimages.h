#pragma once

#include <QIcon>

namespace korax::lookup {

// The images of the multiple-selection buttons: four ticked boxes, four empty
// boxes, and a ticked and an empty box between two circular arrows.
QIcon selectAllIcon();
QIcon selectNoneIcon();
QIcon invertSelectionIcon();

} // namespace korax::lookup
