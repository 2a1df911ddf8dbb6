#pragma once

#include <QPixmap>

// The exception dialog's pictures, drawn here rather than shipped as files.
namespace korax::errors {

// The dialog's face: white, a blue band down the left third and a thin blue frame.
QPixmap erroBackground();
// A white exclamation mark on a dark blue disc, on a transparent ground.
QPixmap erroIcon();

} // namespace korax::errors
