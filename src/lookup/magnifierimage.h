#pragma once

#include <QIcon>

namespace korax::lookup {

// The small magnifying glass of the search buttons, with a greyed copy for
// the disabled state.
QIcon magnifierIcon();

} // namespace korax::lookup
